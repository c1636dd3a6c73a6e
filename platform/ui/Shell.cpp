#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <mutex>

namespace {

std::mutex g_lock;
ui::ShellHandler g_handler;

HINSTANCE Result(int code) {
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
}

int OpenWithDesktop(const ui::ShellRequest& request) {
    const QString file = QString::fromStdString(request.file);
    if (file.contains(QStringLiteral("://"))) return QDesktopServices::openUrl(QUrl(file)) ? 42 : SE_ERR_NOASSOC;
    std::string path = request.file;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::filesystem::path full(path);
    if (full.is_relative() && !request.directory.empty()) {
        std::string directory = request.directory;
        std::replace(directory.begin(), directory.end(), '\\', '/');
        full = std::filesystem::path(directory) / full;
    }
    std::error_code error;
    if (!std::filesystem::exists(full, error)) return SE_ERR_FNF;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(full.lexically_normal().string())))
               ? 42
               : SE_ERR_NOASSOC;
}

}  // namespace

namespace ui {

ShellHandler SetShellHandler(ShellHandler handler) {
    std::lock_guard lock(g_lock);
    ShellHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

}  // namespace ui

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR directory, int show) {
    ui::ShellRequest request{verb ? verb : "open", file ? file : "", directory ? directory : "", show};
    ui::ShellHandler handler;
    {
        std::lock_guard lock(g_lock);
        handler = g_handler;
    }
    return Result(handler ? handler(request) : OpenWithDesktop(request));
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    if (info == nullptr) return FALSE;
    info->hInstApp = ShellExecuteA(info->hwnd, info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory,
                                   info->nShow);
    return reinterpret_cast<std::intptr_t>(info->hInstApp) > 32 ? TRUE : FALSE;
}
