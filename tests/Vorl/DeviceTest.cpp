// The device settings: the shipped asset and the settings editor's checks.
#include <gtest/gtest.h>

#include "Engine/Resources.h"
#include "EngineFixture.h"
#include "Vorl/Device.h"

namespace {
// Checks the Device settings as loaded from the project's own resources, and the size checks by
// themselves. The resource root and the loaded Device are shared state, so the fixture keeps the
// old root from its construction, and its teardown drops the Device and restores that root for
// later tests.
class DeviceTest : public EngineTest {
protected:
    void TearDown() override {
        Vorl::Device::Unload();
        Engine::Resources::SetRoot(_previousRoot);
        EngineTest::TearDown();
    }
    std::filesystem::path _previousRoot = Engine::Resources::Root();
};
} // namespace

TEST_F(DeviceTest, TheShippedAssetReadsCleanlyWithCipherStringsOfTheirSizes) {
    // Drops an already loaded Device so that instance() reads from the root set next.
    Vorl::Device::Unload();
    Engine::Resources::SetRoot(std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets" / "Resources");
    const Vorl::Device& device = *Vorl::Device::instance();
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    EXPECT_TRUE(Vorl::Device::PasswordHashVal(device.passwordHash));
    EXPECT_TRUE(Vorl::Device::SaltKeyVal(device.saltKey));
    EXPECT_TRUE(Vorl::Device::VIKeyVal(device.viKey));
    EXPECT_EQ(device.fileType, ".ea");
}

TEST(DeviceChecks, CipherStringSizesCountCharacters) {
    struct Case {
        bool (*check)(std::string_view);
        const char* text;
        bool ok;
    };
    // The sizes are 20, 18 and 16 characters; the failing texts are one short, one too long and
    // empty.
    const Case cases[] = {
        {Vorl::Device::PasswordHashVal, "11110000111100001111", true},
        {Vorl::Device::PasswordHashVal, "1111000011110000111", false},
        {Vorl::Device::SaltKeyVal, "000011110000111100", true},
        {Vorl::Device::SaltKeyVal, "0000111100001111000", false},
        {Vorl::Device::VIKeyVal, "1111000011110000", true},
        {Vorl::Device::VIKeyVal, "111100001111000\xC3\xA9", true}, // 16 characters, 17 bytes
        {Vorl::Device::VIKeyVal, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.check(c.text), c.ok) << c.text;
}
