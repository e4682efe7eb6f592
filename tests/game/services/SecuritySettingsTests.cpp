/*
 * Runs the check that SecuritySettings makes after loading against a table of unusable values,
 * then against one usable pair, and expects each rejection to name the asset file, the field and
 * the problem without giving away the pass phrase.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentException.h"
#include "game/services/local/SecuritySettings.h"

namespace {

using Vexmoor::Services::Local::SecuritySettings;

TEST(SecuritySettings, APassPhraseOrSaltTheCipherCannotUseIsAContentErrorNamingTheFileAndField)
{
    struct Case
    {
        const char* what;
        const char* password;
        const char* salt;
        const char* field;
        const char* problem;
    };
    // Text length alone can't tell a good salt: 16 and 17 bytes both take 24 Base64 characters and
    // differ only in padding, while 15 bytes take 20.
    const Case cases[] = {
        {"an empty pass phrase", "", "AAECAwQFBgcICQoLDA0ODw==", "password", "the pass phrase is missing"},
        {"no salt", "a pass phrase", "", "salt", "the salt is missing"},
        {"a salt of 15 bytes", "a pass phrase", "AAECAwQFBgcICQoLDA0O", "salt",
         "the salt is not the Base64 text of 16 bytes"},
        {"a salt of 17 bytes", "a pass phrase", "AAECAwQFBgcICQoLDA0ODxA=", "salt",
         "the salt is not the Base64 text of 16 bytes"},
        {"a salt that is not Base64", "a pass phrase", "not base64 at all!", "salt",
         "the salt is not the Base64 text of 16 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SecuritySettings settings;
        settings.SetAssetPath("settings/services/SaveSecurity.asset.json");
        settings.password = c.password;
        settings.salt = c.salt;
        try {
            settings.OnAfterLoad();
            // Reached only when the bad values were accepted.
            ADD_FAILURE() << "loads";
        } catch (const engine::ContentException& error) {
            EXPECT_EQ(error.file(), "settings/services/SaveSecurity.asset.json");
            EXPECT_EQ(error.field(), c.field);
            EXPECT_EQ(error.problem(), c.problem);
            // The four salt cases carry this pass phrase, so they are the ones that could leak it.
            EXPECT_EQ(std::string(error.what()).find("a pass phrase"), std::string::npos)
                << "the secret is never shown";
        }
    }
    // Guards against a check that rejects everything.
    SecuritySettings usable;
    usable.password = "a pass phrase";
    usable.salt = "AAECAwQFBgcICQoLDA0ODw==";
    EXPECT_NO_THROW(usable.OnAfterLoad());
}

} // namespace
