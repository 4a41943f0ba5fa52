// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows installer, as a school's technician would deploy it: run
// silently under Wine in a fresh prefix (a new machine), the program found
// at its place and started, then removed silently, leaving nothing behind;
// and the Windows Installer package, as a school's network deploys it.
#include "e2e/Desktop.h"
#include "e2e/wine/Wine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(root_);
        fs::create_directories(prefix_);
        UseWine(prefix_.string());
        // Wine's desktop process draws through the display it first finds:
        // every command of the prefix runs on the virtual screen.
        display_ = Desktop::Get().DisplayName();
        ASSERT_EQ(Wine("wineboot -i"), 0) << "no fresh Wine prefix";
    }

    void TearDown() override
    {
        Wine("wineserver -k");
        Wine("wineserver -w");
        fs::remove_all(root_);
    }

    // A command run with the fresh prefix (wine, wineboot, wineserver...),
    // its output kept; its exit status. One that has not ended within two
    // minutes is stopped, and the test fails saying which. The output goes
    // through a file, not a pipe: Wine's server, started by one command, may
    // outlive it, and would hold a pipe open for as long as it runs.
    int Wine(const std::string& command, std::string* output = nullptr) const
    {
        constexpr int patienceSeconds = 120, timedOut = 124;
        const fs::path written = root_ / "output.txt";
        const std::string line = "env WINEPREFIX='" + prefix_.string() + "' DISPLAY=" + display_ + " timeout -k 5 " +
                                 std::to_string(patienceSeconds) + " " + command + " >'" + written.string() +
                                 "' 2>/dev/null </dev/null";
        const int status = std::system(line.c_str());
        if (output != nullptr)
            *output = ReadFile(written);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == timedOut)
            ADD_FAILURE() << "\"" << command << "\" did not end within " << patienceSeconds << " s";
        return code;
    }

    // A value of an entry among the installed programs: the installer's
    // (TROMPILA), or a Windows Installer product's (its ProductCode).
    std::string UninstallValue(const std::string& name, const std::string& entry = "TROMPILA") const
    {
        std::string output;
        if (Wine("wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + entry + "' /v " +
                     name,
                 &output) != 0)
            return "";
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.find(name) != std::string::npos) {
                const auto type = line.find("REG_");
                const auto value = line.find_first_not_of(" \t", line.find_first_of(" \t", type));
                std::string text = value == std::string::npos ? "" : line.substr(value);
                while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
                    text.pop_back();
                return text;
            }
        return "";
    }

    bool KeyPresent() const
    {
        return Wine("wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TROMPILA'") == 0;
    }

    // The Windows Installer products among the installed programs that are
    // TROMPILA, by their ProductCode.
    std::vector<std::string> Products() const
    {
        std::string output;
        Wine("wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall'", &output);
        std::vector<std::string> products;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const auto open = line.find("\\{");
            if (open == std::string::npos)
                continue;
            const std::string code = line.substr(open + 1, line.find('}', open) - open);
            if (UninstallValue("DisplayName", code) == "TROMPILA")
                products.push_back(code);
        }
        return products;
    }

    // The Start menu's shortcut: the machine's, where Windows puts a
    // per-machine package's, or the user's, where Wine's msiexec does.
    // Wine names the user's folder after the Unix account.
    std::optional<fs::path> StartMenuShortcut() const
    {
        const passwd* account = getpwuid(getuid());
        const std::string user = account != nullptr ? account->pw_name : "";
        for (const fs::path& shortcut :
             {startMenu_,
              drive_ / "users" / user / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/TROMPILA.lnk"})
            if (fs::is_regular_file(shortcut))
                return shortcut;
        return std::nullopt;
    }

    // The installed program starts, shows its window, and "Quitter" ends it
    // with exit code 0.
    void RunAndQuit()
    {
        Desktop& desktop = Desktop::Get();
        ASSERT_TRUE(desktop.StartWindowManager());
        Process program("wine", {"DISPLAY=" + desktop.DisplayName(), "WINEPREFIX=" + prefix_.string()}, false,
                        {"C:\\Program Files\\TROMPILA\\trompila.exe"});
        unsigned long window = 0;
        ASSERT_TRUE(WaitFor([&] { return (window = desktop.FindWindow("TROMPILA")) != 0; }, 60s))
            << "the installed program shows no window";
        std::string probe;
        Point quitter{-1, -1};
        ASSERT_TRUE(WaitFor([&] {
            Wine("wine '" WINDOW_PROBE "'", &probe);
            std::istringstream lines(probe);
            for (std::string line; std::getline(lines, line);)
                if (line.find(" Button ") != std::string::npos && line.find("Quitter") != std::string::npos) {
                    std::istringstream fields(line);
                    std::string kind, handle, className;
                    int left = 0, top = 0, right = 0, bottom = 0;
                    fields >> kind >> handle >> className >> left >> top >> right >> bottom;
                    quitter = {(left + right) / 2, (top + bottom) / 2};
                    return true;
                }
            return false;
        }));
        desktop.Click(quitter);
        EXPECT_EQ(program.Wait(20s), std::optional<int>(0));
    }

    std::string display_;
    const fs::path root_ = fs::temp_directory_path() / ("trompila-installer-" + std::to_string(getpid()));
    const fs::path prefix_ = root_ / "wine";
    const fs::path drive_ = prefix_ / "drive_c";
    const fs::path folder_ = drive_ / "Program Files" / "TROMPILA";
    const fs::path startMenu_ = drive_ / "ProgramData/Microsoft/Windows/Start Menu/Programs/TROMPILA.lnk";
    const fs::path desktopShortcut_ = drive_ / "users/Public/Desktop/TROMPILA.lnk";
};

TEST_F(InstallerTest, InstallsSilentlyRunsAndUninstallsWithoutATrace)
{
    // Over an earlier version, then over itself: each replaces what is there.
    ASSERT_EQ(Wine("wine '" EARLIER_INSTALLER "' /S"), 0);
    EXPECT_EQ(UninstallValue("DisplayVersion"), "0.9.0");
    ASSERT_EQ(Wine("wine '" INSTALLER "' /S"), 0);
    ASSERT_EQ(Wine("wine '" INSTALLER "' /S"), 0);

    for (const char* file : {"trompila.exe", "LICENCE.txt", "desinstaller.exe"})
        EXPECT_TRUE(fs::is_regular_file(folder_ / file)) << file;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3) << "nothing else";
    EXPECT_EQ(ReadFile(folder_ / "trompila.exe"), ReadFile(WINDOWS_PROGRAM));
    EXPECT_EQ(ReadFile(folder_ / "LICENCE.txt"), ReadFile(SOURCE_DIR "/LICENSE"));
    EXPECT_TRUE(fs::is_regular_file(startMenu_));
    EXPECT_TRUE(fs::is_regular_file(desktopShortcut_));

    // Its entry in the list of installed programs.
    EXPECT_EQ(UninstallValue("DisplayName"), "TROMPILA");
    EXPECT_EQ(UninstallValue("DisplayVersion"), PROJECT_VERSION);
    EXPECT_NE(UninstallValue("DisplayIcon").find("trompila.exe"), std::string::npos);
    EXPECT_NE(UninstallValue("QuietUninstallString").find("desinstaller.exe\" /S"), std::string::npos);
    EXPECT_FALSE(UninstallValue("EstimatedSize").empty());

    EXPECT_EQ(Wine("wine '" EARLIER_INSTALLER "' /S"), 3) << "an older version does not replace a newer one";
    EXPECT_EQ(UninstallValue("DisplayVersion"), PROJECT_VERSION);
    EXPECT_EQ(ReadFile(folder_ / "trompila.exe"), ReadFile(WINDOWS_PROGRAM));

    RunAndQuit();

    // Removed silently: the uninstaller copies itself away and goes on.
    ASSERT_EQ(Wine("wine 'C:\\Program Files\\TROMPILA\\desinstaller.exe' /S"), 0);
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(folder_) && !KeyPresent(); }, 60s))
        << "left behind: folder " << fs::exists(folder_) << ", key " << KeyPresent();
    EXPECT_FALSE(fs::exists(startMenu_));
    EXPECT_FALSE(fs::exists(desktopShortcut_));
}

// A room's machines deployed without the desktop shortcut, and TROMPILA
// removed while a pupil still has it open: the silent uninstaller closes it
// and leaves nothing behind, never reporting success over files left. The
// deployment script runs it in place (NSIS's _?=) so that it returns only
// once all is removed but itself, which the script then deletes.
TEST_F(InstallerTest, WithoutTheDesktopShortcutAndUninstalledWhileOpen)
{
    ASSERT_EQ(Wine("wine '" INSTALLER "' /S /NODESKTOP"), 0);
    EXPECT_TRUE(fs::is_regular_file(folder_ / "trompila.exe"));
    EXPECT_TRUE(fs::is_regular_file(startMenu_));
    EXPECT_FALSE(fs::exists(desktopShortcut_)) << "/NODESKTOP";

    Desktop& desktop = Desktop::Get();
    Process program("wine", {"DISPLAY=" + desktop.DisplayName(), "WINEPREFIX=" + prefix_.string()}, false,
                    {"C:\\Program Files\\TROMPILA\\trompila.exe"});
    ASSERT_TRUE(WaitFor([&] { return desktop.FindWindow("TROMPILA") != 0; }, 60s)) << "the program shows no window";

    // The script's line as the README gives it: NSIS takes what follows
    // _?= to the end of the line, unquoted, spaces and all.
    std::ofstream(drive_ / "retirer.bat")
        << "\"C:\\Program Files\\TROMPILA\\desinstaller.exe\" /S _?=C:\\Program Files\\TROMPILA\r\n";
    ASSERT_EQ(Wine("wine cmd /c 'C:\\retirer.bat'"), 0);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"desinstaller.exe"}) << "when the uninstaller returns";
    EXPECT_FALSE(KeyPresent());
    EXPECT_FALSE(fs::exists(startMenu_));
    EXPECT_TRUE(program.Wait(20s).has_value()) << "the program was closed";
}

// The package as a school's network deploys it: silently, per machine, an
// earlier version replaced, an older one refused, removed without a trace.
TEST_F(InstallerTest, TheMsiInstallsUpgradesRefusesADowngradeAndUninstalls)
{
    ASSERT_EQ(Wine("wine msiexec /i '" EARLIER_MSI "' /qn"), 0);
    EXPECT_EQ(Products(), std::vector<std::string>{MSI_EARLIER_PRODUCT_CODE});
    ASSERT_EQ(Wine("wine msiexec /i '" MSI "' /qn"), 0);
    ASSERT_EQ(Products(), std::vector<std::string>{MSI_PRODUCT_CODE}) << "the newer replaces the older";

    EXPECT_EQ(UninstallValue("DisplayName", MSI_PRODUCT_CODE), "TROMPILA");
    EXPECT_EQ(UninstallValue("DisplayVersion", MSI_PRODUCT_CODE), PROJECT_VERSION);
    EXPECT_EQ(UninstallValue("Publisher", MSI_PRODUCT_CODE), PUBLISHER);
    EXPECT_NE(UninstallValue("UninstallString", MSI_PRODUCT_CODE).find(MSI_PRODUCT_CODE), std::string::npos);
    EXPECT_EQ(ReadFile(folder_ / "trompila.exe"), ReadFile(WINDOWS_PROGRAM));
    EXPECT_EQ(ReadFile(folder_ / "LICENCE.txt"), ReadFile(SOURCE_DIR "/LICENSE"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2) << "nothing else";
    EXPECT_TRUE(StartMenuShortcut().has_value());
    RunAndQuit();

    EXPECT_NE(Wine("wine msiexec /i '" EARLIER_MSI "' /qn"), 0) << "an older version is refused";
    EXPECT_EQ(Products(), std::vector<std::string>{MSI_PRODUCT_CODE});
    EXPECT_EQ(UninstallValue("DisplayVersion", MSI_PRODUCT_CODE), PROJECT_VERSION);

    ASSERT_EQ(Wine("wine msiexec /x '" MSI "' /qn"), 0);
    EXPECT_TRUE(Products().empty());
    EXPECT_FALSE(fs::exists(folder_));
    EXPECT_FALSE(StartMenuShortcut().has_value());
    EXPECT_NE(Wine("wine reg query 'HKLM\\Software\\TROMPILA'"), 0) << "its mark for the installer is gone";
}

// Where one of the two Windows packages has put TROMPILA, the other
// refuses to install a second copy, and says so.
TEST_F(InstallerTest, TheInstallerAndTheMsiDoNotFight)
{
    ASSERT_EQ(Wine("wine '" INSTALLER "' /S"), 0);
    EXPECT_NE(Wine("wine msiexec /i '" MSI "' /qn"), 0) << "the package refuses over the installer's copy";
    EXPECT_TRUE(Products().empty());
    EXPECT_TRUE(fs::is_regular_file(folder_ / "desinstaller.exe")) << "the installer's copy is untouched";
    ASSERT_EQ(Wine("wine 'C:\\Program Files\\TROMPILA\\desinstaller.exe' /S"), 0);
    ASSERT_TRUE(WaitFor([&] { return !fs::exists(folder_) && !KeyPresent(); }, 60s));

    ASSERT_EQ(Wine("wine msiexec /i '" MSI "' /qn"), 0);
    EXPECT_EQ(Wine("wine '" INSTALLER "' /S"), 2) << "the installer refuses over the package's copy";
    EXPECT_FALSE(KeyPresent());
    EXPECT_FALSE(fs::exists(folder_ / "desinstaller.exe"));
    EXPECT_EQ(Products(), std::vector<std::string>{MSI_PRODUCT_CODE});
}

// The package's own tables say what it is.
TEST(MsiPackage, ItsPropertiesAreTheProducts)
{
    const auto properties = [](const char* package) {
        std::map<std::string, std::string> table;
        std::istringstream lines(Shell("msiinfo export '" + std::string(package) + "' Property 2>/dev/null").second);
        for (std::string text; std::getline(lines, text);) {
            const auto tab = text.find('\t');
            if (tab != std::string::npos)
                table[text.substr(0, tab)] = text.substr(tab + 1, text.find_last_not_of('\r') - tab);
        }
        return table;
    };
    const auto package = properties(MSI);
    EXPECT_EQ(package.at("ProductVersion"), PROJECT_VERSION);
    EXPECT_EQ(package.at("ProductCode"), MSI_PRODUCT_CODE);
    EXPECT_EQ(package.at("UpgradeCode"), MSI_UPGRADE_CODE);
    EXPECT_EQ(package.at("ALLUSERS"), "1");
    EXPECT_EQ(package.at("Manufacturer"), PUBLISHER);
    EXPECT_EQ(package.at("ProductName"), "TROMPILA");
    EXPECT_EQ(package.at("ARPPRODUCTICON"), "trompila.ico");
    // Opened by hand, Windows Installer's own basic interface: its progress
    // window and its messages (the package has no dialogs of its own).
    EXPECT_EQ(package.at("LIMITUI"), "1");
    EXPECT_EQ(package.at("ARPNOMODIFY"), "1") << "which LIMITUI asks for";
    const auto earlier = properties(EARLIER_MSI);
    EXPECT_EQ(earlier.at("UpgradeCode"), MSI_UPGRADE_CODE) << "one product";
    EXPECT_NE(earlier.at("ProductCode"), package.at("ProductCode")) << "each version its own";
}

}  // namespace
}  // namespace e2e
