/*
 * Decodes the file and product versions of a file from a 16-byte little-endian block, together
 * with the file's modification time, and keeps one reader for the running program.
 * LoadVersionBlock supplies the block, ReadVersionInfo splits it into two TProjVersion values
 * through FromFixed, and VersionLine formats one of them; MakeVersionBlock builds a block in the
 * same layout.
 */
#include "help/uFileInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include "platform/uVersionResource.h"

// Keeps bits 16-23 and 0-7 of each half, so the high byte of every 16-bit word is dropped.
TProjVersion TProjVersion::FromFixed(quint32 upper, quint32 lower) {
  TProjVersion v;
  v.vv_ = quint8((upper >> 16) & 0xFF);
  v.rr_ = quint8(upper & 0xFF);
  v.mm_ = quint8((lower >> 16) & 0xFF);
  v.pp_ = quint8(lower & 0xFF);
  return v;
}

// Each part is masked to its 16-bit word. FromParts(3, 1, 4, 300) builds 0x00030001 and
// 0x0004012C, and FromFixed then keeps 300 as 0x2C, which is 44.
TProjVersion TProjVersion::FromParts(unsigned major, unsigned minor, unsigned release, unsigned build) {
  return FromFixed((quint32(major & 0xFFFF) << 16) | (minor & 0xFFFF), (quint32(release & 0xFFFF) << 16) | (build & 0xFFFF));
}

QByteArray MakeVersionBlock(quint32 fileUpper, quint32 fileLower, quint32 productUpper, quint32 productLower) {
  QByteArray b(16, '\0');
  qToLittleEndian(fileUpper, b.data());
  qToLittleEndian(fileLower, b.data() + 4);
  qToLittleEndian(productUpper, b.data() + 8);
  qToLittleEndian(productLower, b.data() + 12);
  return b;
}

TFileInfo::TFileInfo(const QString& path) : path_(path) { ReadVersionInfo(path); }

TFileInfo::~TFileInfo() = default;

QByteArray TFileInfo::LoadVersionBlock(const QString& path) { return FileVersionBlock(path); }

void TFileInfo::ReadVersionInfo(const QString& path) {
  path_ = path;
  // Everything is cleared first, so re-reading a file that has no block or cannot be opened leaves
  // no values from the previous file.
  fileVersion_.reset();
  productVersion_.reset();
  fileDate_ = QDateTime();
  buffer_ = LoadVersionBlock(path);
  // A block shorter than 16 bytes, including an empty one, leaves both versions null.
  if (buffer_.size() >= 16) {
    const char* d = buffer_.constData();
    fileVersion_ = std::make_unique<TProjVersion>(
        TProjVersion::FromFixed(qFromLittleEndian<quint32>(d), qFromLittleEndian<quint32>(d + 4)));
    productVersion_ = std::make_unique<TProjVersion>(
        TProjVersion::FromFixed(qFromLittleEndian<quint32>(d + 8), qFromLittleEndian<quint32>(d + 12)));
  }
  QFile f(path);
  if (f.open(QIODevice::ReadOnly)) {
    fileDate_ = f.fileTime(QFileDevice::FileModificationTime);
    f.close();
  }
}

QString VersionLine(const TProjVersion& v) {
  return QString::asprintf("Version %d.%.2d.%.2d Build %.4d", int(v.vv()), int(v.rr()), int(v.mm()), int(v.pp()));
}

namespace {
std::unique_ptr<TFileInfo>& Instance() {
  static std::unique_ptr<TFileInfo> info;
  return info;
}
}  // namespace

TFileInfo& FileInfo() {
  // The first call reads the program's own file. After ReleaseFileInfo, the next call creates a
  // new reader.
  if (!Instance()) Instance() = std::make_unique<TFileInfo>(QCoreApplication::applicationFilePath());
  return *Instance();
}

void ReleaseFileInfo() { Instance().reset(); }
