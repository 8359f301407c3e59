#include "ui/dialogs/CFolderWalk.h"

#include "platform/CFolderReader.h"
#include "platform/NativePath.h"
#include "platform/VirtualFileSystem.h"

#include <memory>
#include <vector>

namespace {

struct OpenFolder {
    std::unique_ptr<CFolderReader> reader;
    QByteArray prefix; // the folder's path and a slash
};

QByteArray Prefix(QByteArray folder)
{
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

} // namespace

CFolderWalk::CFolderWalk(const std::atomic<int>& running, FileSink onFile)
    : m_running(running), m_onFile(std::move(onFile))
{
}

void CFolderWalk::Walk(const QString& root)
{
    const QByteArray native = platform::NativePath(root);
    auto top = std::make_unique<CFolderReader>(native);
    if (!Enter(*top, native))
        return;
    // An explicit stack instead of recursion: a hostile tree may be nested deeper than the thread's stack.
    std::vector<OpenFolder> open;
    open.push_back({std::move(top), Prefix(native)});
    CFolderReader::Entry entry;
    while (!open.empty() && m_running.load(std::memory_order_relaxed)) {
        OpenFolder& folder = open.back();
        if (!folder.reader->Next(entry)) {
            open.pop_back();
            continue;
        }
        const QByteArray path = folder.prefix + entry.name;
        if (!entry.isFolder) {
            m_onFile(platform::PathFromNative(path));
            continue;
        }
        auto inner = std::make_unique<CFolderReader>(*folder.reader, entry.name);
        if (Enter(*inner, path))
            open.push_back({std::move(inner), path + '/'});
    }
}

// True when the folder (the target, for a link) is open, has not been visited yet and is on a file system of
// stored files; it is marked visited.
bool CFolderWalk::Enter(const CFolderReader& folder, const QByteArray& path)
{
    if (!folder.IsOpen())
        return false;
    if (IsVirtualDevice(folder.Identity().st_dev, platform::PathFromNative(path)))
        return false;
    return m_visited.emplace(folder.Identity().st_dev, folder.Identity().st_ino).second;
}

// Each device is asked once: a mount holds one file system.
bool CFolderWalk::IsVirtualDevice(dev_t device, const QString& folder)
{
    const auto known = m_virtualDevices.find(device);
    if (known != m_virtualDevices.end())
        return known->second;
    return m_virtualDevices.emplace(device, platform::IsVirtualFileSystem(folder)).first->second;
}
