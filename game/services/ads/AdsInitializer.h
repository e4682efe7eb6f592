#pragma once

#include <string>
#include <vector>

#include "game/core/Script.h"

namespace Vexmoor::Services::Ads {

// The ads start-up of the first scene. At OnStart: the application pauses while an ad is shown (where
// the phone system honours it), the request configuration leaves child-directed treatment unspecified
// and lists the test devices ("SIMULATOR" first, then `m_testDevices` in order), and the SDK is
// initialised; its completion logs one information line per mediation adapter ("<name>--><state>") on
// the main thread.
class AdsInitializer final : public Script
{
public:
    static constexpr const char* SIMULATOR = "SIMULATOR";

    void SetTestDevices(std::vector<std::string> devices) { m_testDevices = std::move(devices); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnStart() override;

private:
    std::vector<std::string> m_testDevices;
};

} // namespace Vexmoor::Services::Ads
