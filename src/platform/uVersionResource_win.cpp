/*
 * Reads the fixed part of a file's version resource through the Windows version API and packs its
 * file and product version words, most significant half first, into 16 bytes.
 */
#include "platform/uVersionResource.h"

#include <windows.h>

#include <QDir>
#include <QtEndian>
#include <vector>

QByteArray FileVersionBlock(const QString& path) {
  const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return {};
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // A block shorter than VS_FIXEDFILEINFO or without its signature value counts as no version
  // information and gives an empty result.
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
      length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != 0xFEEF04BD)
    return {};
  QByteArray b(16, '\0');
  qToLittleEndian(quint32(fixed->dwFileVersionMS), b.data());
  qToLittleEndian(quint32(fixed->dwFileVersionLS), b.data() + 4);
  qToLittleEndian(quint32(fixed->dwProductVersionMS), b.data() + 8);
  qToLittleEndian(quint32(fixed->dwProductVersionLS), b.data() + 12);
  return b;
}
