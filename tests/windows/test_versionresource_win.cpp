// The version information of the Windows program is its version resource, read through the
// version API (GetFileVersionInfoW, VerQueryValueW): the numbers of the build, for the program
// and for every test program (each is "the running program" of its About box).
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "TestSupport.h"
#include "help/uFileInfo.h"
#include "platform/uVersionResource.h"
#include "uVersion.h"

TEST(VersionResource, TheProgramFileCarriesTheBuildsVersion) {
  for (const QString& file : {QStringLiteral(KALNO_BUILD_DIR "/mahnbescheid.exe"), QCoreApplication::applicationFilePath()}) {
    TFileInfo info(file);
    ASSERT_NE(info.FixedFileVersion(), nullptr) << file.toStdString();
    EXPECT_EQ(VersionLine(*info.FixedFileVersion()),
              VersionLine(TProjVersion::FromParts(KALNO_VERSION_MAJOR, KALNO_VERSION_MINOR, KALNO_VERSION_PATCH,
                                                  KALNO_VERSION_BUILD)));
    ASSERT_NE(info.FixedProductVersion(), nullptr);
    EXPECT_EQ(info.VersionBuffer().size(), 16);
  }
}

TEST(VersionResource, AFileWithoutOneHasNone) {
  EXPECT_TRUE(FileVersionBlock(QStringLiteral(KALNO_SOURCE_DIR "/README.md")).isEmpty());
  EXPECT_TRUE(FileVersionBlock(QStringLiteral(KALNO_BUILD_DIR "/nicht-da.exe")).isEmpty());
}
