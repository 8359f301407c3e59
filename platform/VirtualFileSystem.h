#pragma once
#include <QString>

namespace platform {

// True when folder lies on a file system the kernel makes up (proc, sysfs, devtmpfs, cgroups, debugfs and the
// like): its entries are no files a person stored, and walking them costs hundreds of thousands of entries.
bool IsVirtualFileSystem(const QString& folder);

} // namespace platform
