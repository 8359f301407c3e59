#include "platform/VirtualFileSystem.h"

#include <QFile>
#include <QStorageInfo>

#include <algorithm>
#include <array>
#include <sys/vfs.h>

namespace platform {

namespace {

// statfs f_type values of the kernel's own file systems (linux/magic.h).
constexpr std::array<unsigned long, 16> kVirtualMagic = {
    0x9fa0,     // proc
    0x62656572, // sysfs
    0x1cd1,     // devpts
    0x27e0eb,   // cgroup
    0x63677270, // cgroup2
    0x64626720, // debugfs
    0x74726163, // tracefs
    0x73636673, // securityfs
    0x6165676c, // pstore
    0xcafe4a11, // bpf
    0x62656570, // configfs
    0x65735543, // fusectl
    0x19800202, // mqueue
    0x42494e4d, // binfmt_misc
    0xde5e81e4, // efivarfs
    0x0187,     // autofs
};
constexpr unsigned long kTmpfsMagic = 0x01021994;

} // namespace

bool IsVirtualFileSystem(const QString& folder)
{
    struct statfs info {};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    const auto magic = static_cast<unsigned long>(info.f_type);
    if (std::find(kVirtualMagic.begin(), kVirtualMagic.end(), magic) != kVirtualMagic.end())
        return true;
    // devtmpfs reports the tmpfs magic; only the mount table tells the two apart.
    return magic == kTmpfsMagic && QStorageInfo(folder).fileSystemType() == "devtmpfs";
}

} // namespace platform
