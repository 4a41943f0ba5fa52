// SPDX-License-Identifier: GPL-3.0-or-later
// The installable forms of the program: the Debian package, unpacked and
// started, its desktop entry and AppStream metadata validated, and the
// Windows resource script compiled.
#include "e2e/Desktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Runs a shell command; its exit status and what it printed, errors too.
std::pair<int, std::string> RunLogged(const std::string& command) { return Shell(command + " 2>&1"); }

// Binary mode and stream iterators keep each byte, line ends included, so PNG files can be
// compared exactly and a search may span lines. A file that cannot be opened gives an empty
// string, which fails the searches for a required text.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each stage feeds the next: the package is built, unpacked under root, and the checks then read
// the unpacked copies rather than the build tree. An ASSERT stands where later steps need the
// result, an EXPECT where the rest can still be judged, so one run can report several faults.
TEST(DebianPackage, InstallsEveryFileAtItsPlaceAndTheProgramStarts)
{
    const TemporaryFolder scratch("package");
    // With -B, cpack writes below the scratch folder, so the search for the package sees this
    // run's output and no older build.
    const auto [built, log] =
        RunLogged("cpack -G DEB --config '" BUILD_DIR "/CPackConfig.cmake' -B '" + scratch.Path().string() + "/out'");
    ASSERT_EQ(built, 0) << log;
    fs::path deb;
    // The package is picked by its extension, so the test needs no knowledge of how cpack composes
    // the file name. The path stays empty when there is none, which the next assertion catches.
    for (const auto& entry : fs::directory_iterator(scratch.Path() / "out"))
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    ASSERT_FALSE(deb.empty()) << log;

    const auto [fieldsStatus, depends] = RunLogged("dpkg-deb -f '" + deb.string() + "' Depends");
    ASSERT_EQ(fieldsStatus, 0);
    // A plain substring search, so that a version bound or a suffix after the name, as in
    // "libqt6core6t64 (>= 6.4)", still matches.
    for (const char* package : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "fonts-comic-neue"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " missing from: " << depends;

    // dpkg-deb -x only unpacks the files: it needs no root rights, runs no maintainer scripts and
    // leaves the system's package database alone.
    const fs::path root = scratch.Path() / "root";
    ASSERT_EQ(RunLogged("dpkg-deb -x '" + deb.string() + "' '" + root.string() + "'").first, 0);
    const std::string id = "org.trompila.trompila";
    for (const std::string& file :
         {std::string("usr/bin/trompila"), "usr/share/applications/" + id + ".desktop",
          "usr/share/metainfo/" + id + ".metainfo.xml", "usr/share/icons/hicolor/32x32/apps/" + id + ".png",
          "usr/share/icons/hicolor/48x48/apps/" + id + ".png", "usr/share/icons/hicolor/64x64/apps/" + id + ".png",
          std::string("usr/share/man/man6/trompila.6.gz"), std::string("usr/share/man/fr/man6/trompila.6.gz"),
          std::string("usr/share/doc/trompila/changelog.gz")})
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file;

    const auto [desktopStatus, desktopLog] =
        RunLogged("desktop-file-validate '" + (root / ("usr/share/applications/" + id + ".desktop")).string() + "'");
    EXPECT_EQ(desktopStatus, 0) << desktopLog;
    const auto [metainfoStatus, metainfoLog] = RunLogged(
        "appstreamcli validate --no-net '" + (root / ("usr/share/metainfo/" + id + ".metainfo.xml")).string() + "'");
    EXPECT_EQ(metainfoStatus, 0) << metainfoLog;
    const auto [pedanticStatus, pedanticLog] =
        RunLogged("appstreamcli validate --no-net --pedantic '" +
                  (root / ("usr/share/metainfo/" + id + ".metainfo.xml")).string() + "'");
    // A note counts only at the start of a line, hence the newline before each level. The one put
    // before the whole log lets its first line match too, while a "W: " inside a message does not.
    for (const char* level : {"E: ", "W: ", "I: ", "P: "})
        EXPECT_EQ(("\n" + pedanticLog).find(std::string("\n") + level), std::string::npos)
            << "not even a pedantic note:\n"
            << pedanticLog;

    // What Debian's packagers ask of a package: lintian has no error and no
    // warning to give (its pedantic remarks aside).
    const auto [lintianStatus, lintianLog] = RunLogged("lintian --tag-display-limit 0 '" + deb.string() + "'");
    EXPECT_EQ(lintianStatus, 0) << lintianLog;
    // By default lintian's exit status tells of errors but not of warnings, so the printed tags
    // are searched as well.
    for (const char* level : {"E: ", "W: "})
        EXPECT_EQ(("\n" + lintianLog).find(std::string("\n") + level), std::string::npos) << lintianLog;

    // One version and one license everywhere: the package, its copyright
    // file and the metadata.
    EXPECT_EQ(RunLogged("dpkg-deb -f '" + deb.string() + "' Version").second, std::string(PROJECT_VERSION) + "\n");
    const std::string copyright = ReadFile(root / "usr/share/doc/trompila/copyright");
    // rfind with position 0 tries the start of the text alone, so the result is 0 only when the
    // file begins with this line.
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/", 0), 0U);
    EXPECT_NE(copyright.find("Files: *\nCopyright: 2026 Les auteurs de TROMPILA\nLicense: GPL-3.0-or-later\n"),
              std::string::npos)
        << copyright;
    const std::string metainfo = ReadFile(root / ("usr/share/metainfo/" + id + ".metainfo.xml"));
    EXPECT_NE(metainfo.find("<project_license>GPL-3.0-or-later</project_license>"), std::string::npos);
    EXPECT_NE(metainfo.find("<metadata_license>CC0-1.0</metadata_license>"), std::string::npos);
    // The search ends at the opening quote of the date: the version must match exactly, while any
    // release date will do.
    EXPECT_NE(metainfo.find("<release version=\"" PROJECT_VERSION "\" date=\""), std::string::npos) << metainfo;
    // Where the build names the site, the screenshot that it carries.
    if (std::string(HOMEPAGE).empty())
        EXPECT_EQ(metainfo.find("<screenshot"), std::string::npos) << metainfo;
    else
        EXPECT_NE(metainfo.find("<image>" HOMEPAGE "/screenshot.png</image>"), std::string::npos) << metainfo;
    // The run of spaces belongs to the license text, which centers its title; the needle must keep
    // it to match across the two lines.
    EXPECT_NE(ReadFile(SOURCE_DIR "/LICENSE").find("GNU GENERAL PUBLIC LICENSE\n                       Version 3"),
              std::string::npos);

    Desktop& desktop = Desktop::Get();
    // The xcb platform makes Qt open an X11 window on the test's display, where FindWindow can see
    // it whatever platform the session would choose.
    Process program((root / "usr/bin/trompila").string(), {"DISPLAY=" + desktop.DisplayName(), "QT_QPA_PLATFORM=xcb"});
    unsigned long window = 0;
    // The predicate stores the window it finds, with 0 for none yet, so the identifier is ready
    // for the checks below once the wait succeeds.
    ASSERT_TRUE(WaitFor([&] { return (window = desktop.FindWindow("TROMPILA")) != 0; }))
        << "the unpacked program shows no window";

    // A dock finds the taskbar icon through the desktop entry whose
    // StartupWMClass is the window's class; that entry's icon is the
    // picture with the lime 6, made from MAINICON's source.
    const std::vector<std::string> wmClass = desktop.StringsProperty(window, "WM_CLASS");
    // WM_CLASS holds two strings, the instance name and then the class. The size is asserted first
    // because the next check reads the second one.
    ASSERT_EQ(wmClass.size(), 2U);
    const std::string entry = ReadFile(root / ("usr/share/applications/" + id + ".desktop"));
    // The newlines on both sides make the whole line match, so a longer class that merely begins
    // the same way is refused.
    EXPECT_NE(entry.find("\nStartupWMClass=" + wmClass[1] + "\n"), std::string::npos)
        << "window class " << wmClass[1] << ", entry:\n"
        << entry;
    EXPECT_NE(entry.find("\nIcon=" + id + "\n"), std::string::npos) << entry;
    // Both source pictures are rendered at 32 pixels by the same script, to be compared byte for
    // byte with the packaged 32x32 icon.
    const fs::path withDigit = scratch.Path() / "main.png", withoutDigit = scratch.Path() / "window.png";
    ASSERT_EQ(RunLogged("python3 '" SOURCE_DIR "/resources/icon-formats.py' png 32 '" SOURCE_DIR
                        "/resources/mainicon.xpm' '" +
                        withDigit.string() + "'")
                  .first,
              0);
    ASSERT_EQ(RunLogged("python3 '" SOURCE_DIR "/resources/icon-formats.py' png 32 '" SOURCE_DIR
                        "/resources/windowicon.xpm' '" +
                        withoutDigit.string() + "'")
                  .first,
              0);
    const std::string packaged = ReadFile(root / ("usr/share/icons/hicolor/32x32/apps/" + id + ".png"));
    EXPECT_EQ(packaged, ReadFile(withDigit)) << "the entry's icon is the picture with the digit";
    // This gives the equality above its weight: it would prove little if both sources rendered to
    // the same file.
    EXPECT_NE(packaged, ReadFile(withoutDigit));

    // The window is asked to close and the program must then end by itself with status 0. A
    // time-out gives no value and a signal gives 128 or more, so neither equals 0.
    desktop.SendDeleteWindow(window);
    EXPECT_EQ(program.Wait(), std::optional<int>(0));
}

// The resource script gives the Windows program file its MAINICON icon,
// its version and its copyright line.
TEST(WindowsResources, TheResourceScriptCompilesWithTheMainIcon)
{
    const TemporaryFolder scratch("package");
    const std::string res = (scratch.Path() / "trompila.res").string();
    const auto [status, log] = RunLogged(
        std::string(WINDRES) +
        " --preprocessor=cpp -I '" BUILD_DIR "/windows' '" BUILD_DIR "/windows/trompila.rc' -O res -o '" + res + "'");
    ASSERT_EQ(status, 0) << log;
    // The compiled file is turned back into text, so the checks see what was really compiled and
    // not what the script says.
    const auto [decodeStatus, decoded] = RunLogged(std::string(WINDRES) + " -i '" + res + "' -O rc");
    ASSERT_EQ(decodeStatus, 0) << decoded;
    // The group is only an index of sizes; the pictures are RT_ICON resources of their own, so
    // both kinds are looked for. The message is cut to 2000 characters because the decoded icon
    // data is long.
    EXPECT_NE(decoded.find("\"MAINICON\" 14 /* RT_GROUP_ICON */"), std::string::npos) << decoded.substr(0, 2000);
    EXPECT_NE(decoded.find("3 /* RT_ICON */"), std::string::npos);
    // The version block carries the project's version and the copyright.
    EXPECT_NE(decoded.find("\"FileVersion\", \"" PROJECT_VERSION "\""), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("\"LegalCopyright\""), std::string::npos);
    EXPECT_NE(decoded.find("GPL 3"), std::string::npos);
}

}  // namespace
}  // namespace e2e
