#pragma once

#include <string>

#include "game/services/local/LocalBaseSave.h"

namespace Vexmoor::Services::Local {

// The save back end that keeps the same text in the preference store, under the slot name. Every write
// is committed to the store's file at once; a write whose commit fails (a read-only or full data folder)
// throws, and the text stays in the store's memory for the rest of the run.
class PlayerPrefSaveGames final : public LocalBaseSave
{
public:
    // The preference string (empty when absent).
    std::string GetSave(const std::string& fileName) override;
    void SetSave(const std::string& fileName, const std::string& data) override;
    bool CanReadSave(const std::string& fileName) override;
    // "<slot>-unreadable-<n>", with the first n that names no key yet.
    std::string MoveAside(const std::string& fileName) override;
    void RemoveSave(const std::string& fileName) override;
};

} // namespace Vexmoor::Services::Local
