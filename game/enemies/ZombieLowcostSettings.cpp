/*
 * Reads and writes the low-cost zombie's settings through one visitor path and refuses an asset
 * without a head record. Field visiting comes first and the check runs on what it loaded.
 */
#include "game/enemies/ZombieLowcostSettings.h"

#include "engine/content/ContentException.h"

namespace Vexmoor {

ZombieLowcostSettings::ZombieLowcostSettings() = default;
ZombieLowcostSettings::~ZombieLowcostSettings() = default;

const ZombieLowcostSettings::BoneSettings* ZombieLowcostSettings::GetBoneSettings(RagdollBones bone) const
{
    return bone == RagdollBones::Head && head ? &*head : nullptr;
}

void ZombieLowcostSettings::VisitFields(engine::FieldVisitor& visitor)
{
    BaseZombieSettings::VisitFields(visitor);
    engine::Field(visitor, "bloodBrushs", bloodBrushs);
    engine::Field(visitor, "splatDifussionAngle", splatDifussionAngle);
    engine::Field(visitor, "splatMaxDistance", splatMaxDistance);
    // The head is a record that may be absent: loading one that is not there leaves none.
    const bool loading = visitor.IsLoading();
    // Works on a copy, with defaults for a head that is not set, so the optional is filled only
    // after its record was really read.
    BoneSettings record = head.value_or(BoneSettings{});
    if (loading) head.reset();
    // Saving opens the record only when a head exists, so an absent head writes nothing.
    if ((loading || head) && visitor.BeginRecord("head")) {
        record.VisitFields(visitor);
        visitor.EndRecord();
        if (loading) head = record;
    }
}

void ZombieLowcostSettings::OnAfterLoad()
{
    BaseZombieSettings::OnAfterLoad();
    if (!head) throw engine::ContentException(assetPath(), "head", "a low-cost zombie needs its head record");
}

} // namespace Vexmoor
