/*
 * Drives the weapon models of the store and the tabs that page through them. A tab asks the
 * manager for the settings that fit its class and filter, picks one, and has the manager activate
 * the matching model; the model then shows or hides its attachment parts to fit the settings. The
 * selected weapon is static and shared by the weapon tabs, so a choice carries over to another tab
 * whose list contains it. A model looks up its parts once, on first use, and it must be active by
 * then. WeaponList is separate: it keeps its current weapon at the front and pages by rotating.
 */
#include "game/ui/store/StoreWeapons.h"

#include "game/core/CollectionExtensions.h"
#include "game/core/Utility.h"

namespace Vexmoor {

namespace {

// Every transform under (and including) the root that is active in the hierarchy now.
void CollectActive(engine::Transform& root, std::vector<engine::Transform*>& out)
{
    // An inactive object ends its whole branch, since nothing below it can be active in the
    // hierarchy. An inactive ancestor above the root has the same effect and yields an empty list.
    if (!root.gameObject()->activeInHierarchy()) return;
    out.push_back(&root);
    for (engine::Transform* child : root.children())
        CollectActive(*child, out);
}

void SetObjectActive(const engine::Component* component, bool active)
{
    if (component != nullptr) component->gameObject()->SetActive(active);
}

} // namespace

// ---- StoreWeapon ----------------------------------------------------------------------------------

void StoreWeapon::Initialize()
{
    if (m_isInitialzed) return;
    // Set before the checks below, so a model without settings or root keeps empty maps and is not
    // tried again.
    m_isInitialzed = true;
    const Weapons::WeaponSettings* settings = m_settings.get();
    engine::GameObject* root = m_weapon.get();
    if (settings == nullptr || root == nullptr) return;
    std::vector<engine::Transform*> parts;
    // Parts are taken from what is active at this moment and never collected again, so the first
    // call has to come after the model was activated. StoreWeaponSubMenu::SetCurrentWeapon keeps
    // to that order.
    CollectActive(*root->transform(), parts);
    const auto collect = [&](const Weapons::AttachmentSettings& entry,
                             std::vector<engine::Ref<engine::Transform>>& list) {
        if (entry.objectName.empty()) return;
        // There is no stop at the first match: an attachment may own several parts, and one part
        // may land in more than one list.
        for (engine::Transform* part : parts)
            if (Utility::StringContain(part->name(), entry.objectName)) list.emplace_back(part);
    };
    for (const Weapons::AttachmentSettings& entry : settings->attachments) {
        collect(entry, m_attachmnets[entry.id]);
        // Every real attachment starts as not shown. With emplace, an id that also occurs among
        // the defaults keeps its existing entry.
        if (entry.id != Weapons::AttachmentId::None) m_attachmentStatus.emplace(entry.id, false);
    }
    for (const Weapons::AttachmentSettings& entry : settings->defaultAttachments) {
        // Default parts are keyed by slot, not by id, because any attachment shown in a slot has
        // to displace that slot's default look.
        collect(entry, m_defaultAttachments[entry.slot]);
        if (entry.id != Weapons::AttachmentId::None) m_attachmentStatus.emplace(entry.id, false);
    }
}

void StoreWeapon::SetActive(const std::vector<engine::Ref<engine::Transform>>& parts, bool active)
{
    for (const engine::Ref<engine::Transform>& part : parts)
        if (engine::Transform* transform = part.get()) transform->gameObject()->SetActive(active);
}

void StoreWeapon::SetAttachmentState(Weapons::AttachmentId id, bool shown)
{
    const Weapons::WeaponSettings* settings = m_settings.get();
    const Weapons::AttachmentSettings* entry =
        settings != nullptr ? settings->GetAttachmentByID(id) : nullptr;
    // Default parts take the opposite state: showing an attachment of slot 2 hides the defaults of
    // slot 2, and hiding it brings them back. This comes before the attachment's own parts, so a
    // part found in both lists ends with the attachment's state.
    if (entry != nullptr) SetDefaultAttachmentStatus(entry->slot, !shown);
    if (const auto found = m_attachmnets.find(id); found != m_attachmnets.end())
        SetActive(found->second, shown);
    // The state is recorded even when no part was found for the id, so IsEnableAttachment reports
    // what was asked for rather than what is visible.
    m_attachmentStatus[id] = shown;
}

void StoreWeapon::ShowAttachment(Weapons::AttachmentId id)
{
    Initialize();
    SetAttachmentState(id, true);
}

void StoreWeapon::HideAttachent(Weapons::AttachmentId id)
{
    Initialize();
    SetAttachmentState(id, false);
}

void StoreWeapon::HideAttachent(const std::vector<Weapons::AttachmentId>& ids)
{
    for (const Weapons::AttachmentId id : ids)
        HideAttachent(id);
}

void StoreWeapon::HideAllAttachments()
{
    // Runs the part lookup if it has not happened yet; without it the maps would be empty and
    // nothing would change.
    Initialize();
    for (const auto& [id, parts] : m_attachmnets)
        SetActive(parts, false);
    // Defaults are turned on after the attachments are turned off, so a part that belongs to both
    // stays visible.
    for (const auto& [slot, parts] : m_defaultAttachments)
        SetActive(parts, true);
    for (auto& [id, shown] : m_attachmentStatus)
        shown = false;
}

bool StoreWeapon::IsEnableAttachment(Weapons::AttachmentId id) const
{
    // Answers for the model as displayed, which during a preview can differ from the weapon's
    // settings. An id that was never recorded counts as not shown.
    const auto found = m_attachmentStatus.find(id);
    return found != m_attachmentStatus.end() && found->second;
}

void StoreWeapon::SetDefaultAttachmentStatus(int slot, bool active)
{
    if (const auto found = m_defaultAttachments.find(slot); found != m_defaultAttachments.end())
        SetActive(found->second, active);
}

bool StoreWeapon::Equals(Weapons::WeaponType type) const
{
    const Weapons::WeaponSettings* settings = m_settings.get();
    return settings != nullptr && settings->type == type;
}

void StoreWeapon::VisitFields(engine::FieldVisitor& visitor)
{
    // Only the two references are visited. The part maps and shown states are derived from them by
    // Initialize.
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_settings", m_settings);
    engine::Field(visitor, "m_weapon", m_weapon);
}

// ---- StoreWeaponManager ---------------------------------------------------------------------------

std::vector<engine::Ref<Weapons::WeaponSettings>>
StoreWeaponManager::GetWeapons(Weapons::WeaponClass weaponClass, const Filter& filter) const
{
    std::vector<engine::Ref<Weapons::WeaponSettings>> weapons;
    for (const engine::Ref<StoreWeapon>& model : m_weapons) {
        const StoreWeapon* weapon = model.get();
        Weapons::WeaponSettings* settings = weapon != nullptr ? weapon->Settings() : nullptr;
        if (settings == nullptr || !Weapons::PassesClassFilter(weaponClass, settings->weaponClass)) continue;
        // An empty filter accepts every weapon; the test is also needed because calling an empty
        // std::function throws.
        if (filter && !filter(*settings)) continue;
        weapons.emplace_back(settings);
    }
    return weapons;
}

void StoreWeaponManager::SetCurrentWeapon(const Weapons::WeaponSettings* weapon)
{
    // A null weapon leaves the current model as it is.
    if (weapon != nullptr) SetCurrentWeapon(weapon->type);
}

void StoreWeaponManager::SetCurrentWeapon(Weapons::WeaponType type)
{
    for (const engine::Ref<StoreWeapon>& model : m_weapons) {
        StoreWeapon* weapon = model.get();
        if (weapon == nullptr) continue;
        // All models are walked, not just the match, because the others have to be switched off.
        // When no model has the type, all end inactive and m_currentWeapon keeps its former value.
        const bool current = weapon->Equals(type);
        if (current) m_currentWeapon = weapon;
        weapon->gameObject()->SetActive(current);
    }
}

void StoreWeaponManager::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_weapons", m_weapons);
}

// ---- StoreWeaponStats -----------------------------------------------------------------------------

void StoreWeaponStats::SetWeapon(const Weapons::WeaponSettings& weapon)
{
    if (Bar* bar = m_power.get()) bar->Set(weapon.storeSettings.statsDamage);
    if (Bar* bar = m_pression.get()) bar->Set(weapon.storeSettings.statsRecoil);
    if (Bar* bar = m_speed.get()) bar->Set(weapon.storeSettings.statsSpeed);
}

void StoreWeaponStats::SetText(const std::string& title, const std::string& info, const std::string& subinfo)
{
    const auto write = [](engine::Text* text, const std::string& value) {
        if (text == nullptr) return;
        text->SetText(value);
        // An empty string also disables its text, so callers clear a line by passing "".
        text->SetEnabled(!value.empty());
    };
    write(m_titleText.get(), title);
    write(m_infoText.get(), info);
    write(m_subInfoText.get(), subinfo);
}

void StoreWeaponStats::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_power", m_power);
    engine::Field(visitor, "m_pression", m_pression);
    engine::Field(visitor, "m_speed", m_speed);
    engine::Field(visitor, "m_titleText", m_titleText);
    engine::Field(visitor, "m_infoText", m_infoText);
    engine::Field(visitor, "m_subInfoText", m_subInfoText);
}

// ---- StoreWeaponSubMenu ---------------------------------------------------------------------------

void StoreWeaponSubMenu::OnActivate()
{
    StoreSubMenu::OnActivate();
    RebuildList();
}

void StoreWeaponSubMenu::RebuildList()
{
    const StoreWeaponManager* manager = m_weaponManager.get();
    // A missing manager is treated like an empty list and leads to the empty state.
    m_weapons = manager != nullptr ? manager->GetWeapons(GetWeaponClass(), GetWeaponFilter())
                                   : std::vector<engine::Ref<Weapons::WeaponSettings>>{};
    ShowContent(!m_weapons.empty());
    // Leaves before touching the shared selection, so passing through an empty tab does not lose
    // the weapon chosen in another one.
    if (m_weapons.empty()) return;
    // Reopens on the shared weapon if this tab lists it: found at 2, the tab starts at 2; not
    // found gives -1 and the tab starts at 0.
    const int index = Utility::IndexOf(m_weapons, s_currentSelectedWeapon);
    m_currentIndex = index >= 0 ? index : 0;
    s_currentSelectedWeapon = m_weapons[static_cast<std::size_t>(m_currentIndex)];
    SetCurrentWeapon(*s_currentSelectedWeapon);
}

void StoreWeaponSubMenu::ShowContent(bool active)
{
    if (engine::RawImage* renderer = m_weaponRenderer.get()) {
        renderer->gameObject()->SetActive(active);
        renderer->SetEnabled(active);
    }
    SetObjectActive(m_weaponStats.get(), active);
    SetObjectActive(m_weaponLogoImage.get(), active);
    if (engine::GameObject* empty = m_emptyState.get()) empty->SetActive(!active);
    // With an empty list SetCurrentWeapon is not reached, so a model left active by another tab
    // has to be switched off here.
    if (!active)
        if (StoreWeaponManager* manager = m_weaponManager.get())
            for (const engine::Ref<StoreWeapon>& model : manager->Models())
                SetObjectActive(model.get(), false);
}

void StoreWeaponSubMenu::OnDeactivate()
{
    // The shared selection and the models are left alone; the next weapon tab to activate sets
    // both for its own list.
    StoreSubMenu::OnDeactivate();
    SetObjectActive(m_weaponRenderer.get(), false);
    SetObjectActive(m_weaponStats.get(), false);
    SetObjectActive(m_weaponLogoImage.get(), false);
    if (engine::GameObject* empty = m_emptyState.get()) empty->SetActive(false);
}

void StoreWeaponSubMenu::Page(int step)
{
    if (m_weapons.empty()) return;
    // With three weapons, next from index 2 passes 3 and previous from index 0 passes -1. The
    // result is used as an index without another check, so it has to come back within 0 to 2.
    m_currentIndex = CollectionsExtensions::GetCircularIndex(m_weapons, m_currentIndex + step);
    s_currentSelectedWeapon = m_weapons[static_cast<std::size_t>(m_currentIndex)];
    SetCurrentWeapon(*s_currentSelectedWeapon);
}

void StoreWeaponSubMenu::OnNextButton()
{
    Page(1);
}

void StoreWeaponSubMenu::OnPrevButton()
{
    Page(-1);
}

StoreWeapon* StoreWeaponSubMenu::CurrentWeapon() const
{
    // The manager's current model may come from another tab's list, so a tab with no weapons
    // answers null rather than that model.
    if (m_weapons.empty()) return nullptr;
    const StoreWeaponManager* manager = m_weaponManager.get();
    return manager != nullptr ? manager->CurrentWeapon() : nullptr;
}

Weapons::WeaponSettings* StoreWeaponSubMenu::CurrentSettings() const
{
    const StoreWeapon* weapon = CurrentWeapon();
    return weapon != nullptr ? weapon->Settings() : nullptr;
}

void StoreWeaponSubMenu::SetCurrentWeapon(Weapons::WeaponSettings& weapon)
{
    StoreWeaponManager* manager = m_weaponManager.get();
    if (manager == nullptr) return;
    // Must come first: it makes the model active, which the part lookup inside HideAllAttachments
    // depends on, and it sets the CurrentWeapon read below.
    manager->SetCurrentWeapon(&weapon);
    if (StoreWeaponStats* stats = m_weaponStats.get()) stats->SetWeapon(weapon);
    StoreWeapon* model = manager->CurrentWeapon();
    if (model != nullptr) {
        // Clears whatever a preview left on the model, so that only attachments enabled in the
        // settings are shown afterwards.
        model->HideAllAttachments();
        for (const Weapons::AttachmentSettings& entry : weapon.attachments)
            if (entry.enable && weapon.IsEnableAttachment(entry.id)) model->ShowAttachment(entry.id);
    }
    if (engine::Image* logo = m_weaponLogoImage.get())
        logo->SetOverrideSprite(weapon.storeSettings.logo.get());
}

void StoreWeaponSubMenu::ShowAttachment(Weapons::AttachmentId attachmentId)
{
    StoreWeapon* model = CurrentWeapon();
    const Weapons::WeaponSettings* weapon = model != nullptr ? model->Settings() : nullptr;
    if (weapon == nullptr) return;
    // ShowAttachment hides the slot's default parts but not a rival attachment, so the slot's
    // attachments are hidden first. Each hide brings the defaults back and the final show removes
    // them again. Only the model changes; the weapon's settings are read, not written.
    for (const Weapons::AttachmentSettings* entry :
         weapon->GetAttachmensBySlot(weapon->GetAttachmentSlotByID(attachmentId)))
        model->HideAttachent(entry->id);
    model->ShowAttachment(attachmentId);
}

void StoreWeaponSubMenu::SetInfoText(const std::string& title, const std::string& info,
                                     const std::string& subinfo)
{
    if (StoreWeaponStats* stats = m_weaponStats.get()) stats->SetText(title, info, subinfo);
}

void StoreWeaponSubMenu::ShowWeaponRenderer()
{
    // Toggles just the image component, while ShowContent also switches its object. This call has
    // no visible effect while that object is inactive.
    if (engine::RawImage* renderer = m_weaponRenderer.get()) renderer->SetEnabled(true);
}

void StoreWeaponSubMenu::HideWeaponRenderer()
{
    if (engine::RawImage* renderer = m_weaponRenderer.get()) renderer->SetEnabled(false);
}

void StoreWeaponSubMenu::Init()
{
    // The selection is static and outlives the tabs. After this reset the next list that is not
    // empty opens on its first weapon, since null is never in a list.
    s_currentSelectedWeapon = nullptr;
}

void StoreWeaponSubMenu::VisitFields(engine::FieldVisitor& visitor)
{
    StoreSubMenu::VisitFields(visitor);
    engine::Field(visitor, "m_weaponManager", m_weaponManager);
    engine::Field(visitor, "m_weaponRenderer", m_weaponRenderer);
    engine::Field(visitor, "m_weaponLogoImage", m_weaponLogoImage);
    engine::Field(visitor, "m_weaponStats", m_weaponStats);
    engine::Field(visitor, "m_videoReward", m_videoReward);
    engine::Field(visitor, "m_emptyState", m_emptyState);
}

// ---- WeaponList -----------------------------------------------------------------------------------

WeaponList::WeaponList(Data::PlayerSettings& playerSettings, const IWeaponListCondition& condition)
    : m_playerSettings(&playerSettings)
{
    // The player settings are kept by pointer and read again on later calls, so they must outlive
    // this list. The condition is used only during the call.
    Refresh(condition);
}

void WeaponList::Refresh(const IWeaponListCondition& condition)
{
    // Rebuilding restores the order of the player settings and drops earlier rotation, so callers
    // that want to keep their weapon have to select it again.
    m_weapons.clear();
    for (const engine::Ref<Weapons::WeaponSettings>& weapon : m_playerSettings->weapons)
        if (weapon && condition.IsUnlock(*weapon)) m_weapons.push_back(weapon);
}

Weapons::WeaponSettings* WeaponList::Current() const
{
    // The front element is the current weapon, which is why paging moves the elements and no index
    // is stored.
    return m_weapons.empty() ? nullptr : m_weapons.front().get();
}

void WeaponList::Next()
{
    // From A, B, C the order becomes B, C, A, making B current.
    Utility::RotateLeft(m_weapons);
}

void WeaponList::Prev()
{
    Utility::RotateRigth(m_weapons);
}

void WeaponList::Select(const Weapons::WeaponSettings* weapon)
{
    // Stays -1 when the weapon is absent; with duplicates the first position is kept.
    int index = -1;
    for (std::size_t i = 0; i < m_weapons.size(); ++i)
        if (m_weapons[i].get() == weapon) index = index < 0 ? static_cast<int>(i) : index;
    // Neither -1 nor 0 needs a move: the weapon is absent or already in front. Selecting C in A,
    // B, C gives index 2 and the order C, A, B, so the cyclic order is preserved.
    if (index > 0) Utility::RotateLeft(m_weapons, index);
}

void WeaponList::Select(Weapons::WeaponType type)
{
    // The lookup goes through the player settings, not this list, so a weapon the condition left
    // out matches nothing and the order stays.
    Select(m_playerSettings->GetWeaponSettings(type));
}

} // namespace Vexmoor
