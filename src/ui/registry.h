#pragma once
#include <QString>
#include <cstdint>

// A registry of our own, read only: the three calls the program makes, over a hive
// kept as a text file in the registry editor's .reg format ("Windows Registry Editor
// Version 5.00" or "REGEDIT4", [HKEY_LOCAL_MACHINE\...] sections, "name"="text",
// "name"=dword:00000105, "name"=hex:.. and "name"=hex(N):.. values, @ for the
// key's default value). Key and value names compare without regard to case.
// A line longer than kMaxLineLength (a value's continued lines counted together) is
// skipped as a bad line; a key more than kMaxKeyDepth levels deep is not read, nor are
// the values under its section.
namespace ui::registry {

inline constexpr int kMaxKeyDepth = 512;
inline constexpr qsizetype kMaxLineLength = 1 << 18;  // the deepest key of 255-character names fits

using HKEY = std::uintptr_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;

inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

// Results.
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

// Access rights.
inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_SET_VALUE = 0x0002;
inline constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr DWORD KEY_NOTIFY = 0x0010;
inline constexpr DWORD KEY_CREATE_LINK = 0x0020;
inline constexpr DWORD DELETE = 0x00010000;
inline constexpr DWORD READ_CONTROL = 0x00020000;
inline constexpr DWORD WRITE_DAC = 0x00040000;
inline constexpr DWORD WRITE_OWNER = 0x00080000;
inline constexpr DWORD KEY_READ = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;
inline constexpr DWORD GENERIC_ALL = 0x10000000;
inline constexpr DWORD GENERIC_EXECUTE = 0x20000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD GENERIC_READ = 0x80000000;

// Opens subKey (backslash-separated; null or empty opens key itself again) under an
// open key or HKEY_LOCAL_MACHINE. The hive is read only: asking for any right that
// would change it is refused with ERROR_ACCESS_DENIED. A missing key gives
// ERROR_FILE_NOT_FOUND. The key's values are read from the hive when it opens.
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, DWORD samDesired, HKEY* result);

// Reads a value (null or empty name: the default value). Sets *type when type is given.
// With data null, sets *dataSize to the value's size in bytes. Otherwise *dataSize holds
// the buffer's size on entry; the value is copied and *dataSize set to the bytes written,
// or, when the buffer is too small, *dataSize is set to the size needed and the result
// is ERROR_MORE_DATA. Texts come as Windows-1252 bytes with their closing NUL.
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, unsigned char* data,
                      DWORD* dataSize);

LONG RegCloseKey(HKEY key);

// The hive that HKEY_LOCAL_MACHINE is read from: the system's own unless a test set one.
inline constexpr char kSystemHive[] = "/etc/quillmere/registry.reg";
QString hivePath();
// An empty path goes back to the system's hive.
void setHivePath(const QString& path);

// Keys opened and not yet closed.
int openKeyCount();

}  // namespace ui::registry
