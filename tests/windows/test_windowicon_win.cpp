// The program's icon in the title bar and the task bar: Windows takes both from the window's class,
// which Qt's windows platform fills from the resource IDI_ICON1 of the running program. This test
// runs on that platform (not offscreen), so the window is a real one of Wine's.
#include <windows.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMainWindow>

namespace {
QImage IconImage(HICON icon) { return QImage::fromHICON(icon).convertToFormat(QImage::Format_ARGB32); }

// The 32-pixel picture of the icon file, the size of a window class's icon.
QImage FileImage32(const QString& file) {
  QImageReader reader(file);
  for (int i = 0; i < reader.imageCount(); ++i) {
    reader.jumpToImage(i);
    const QImage image = reader.read();
    if (image.size() == QSize(32, 32)) return image.convertToFormat(QImage::Format_ARGB32);
  }
  return {};
}

// The largest difference of one colour channel, over the pixels that are not fully transparent.
int LargestDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (qAlpha(p) == 0 && qAlpha(q) == 0) continue;
      for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
        largest = std::max(largest, std::abs(d));
    }
  return largest;
}
}  // namespace

TEST(WindowIcon, TheTitleBarShowsTheProgramsIconNotWindowsBlankOne) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("windows"));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Symbol"));
  window.show();
  const auto hwnd = reinterpret_cast<HWND>(window.winId());
  auto big = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON));
  auto small = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICONSM));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);

  // The file the build put into the resource, as the user's Explorer shows it.
  const QImage expected = FileImage32(QStringLiteral(KALNO_ICON_FILE));
  ASSERT_FALSE(expected.isNull());
  EXPECT_LE(LargestDifference(IconImage(big), expected), 2);
  const QImage blank = IconImage(LoadIcon(nullptr, IDI_APPLICATION));
  EXPECT_GT(LargestDifference(IconImage(big), blank), 64);
  EXPECT_GT(LargestDifference(IconImage(small).scaled(blank.size()), blank), 64);
}
