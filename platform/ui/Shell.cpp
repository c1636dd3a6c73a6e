/*
 * ShellExecuteA turns its file argument into a URL and passes it to the handler installed with
 * SetShellHandler, or to QDesktopServices when no handler is set. A mutex guards the global
 * handler. ShellExecuteA copies the handler under the lock and calls it after releasing it, so a
 * handler may call SetShellHandler itself.
 */
#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <mutex>

namespace ui {

namespace {
std::mutex g_lock;
ShellHandler g_handler;
}  // namespace

// Installs the new handler and returns the previous one. Passing an empty handler restores
// QDesktopServices.
ShellHandler SetShellHandler(ShellHandler handler) {
    std::lock_guard<std::mutex> lock(g_lock);
    std::swap(g_handler, handler);
    return handler;
}

}  // namespace ui

namespace {

// Win32 reports ShellExecute results as small integers packed into an HINSTANCE.
HINSTANCE Code(int code) {
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
}

bool IsAddress(const QString& text) {
    return text.contains(QLatin1String("://")) || text.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR directory, int show) {
    if (!file || !*file) return Code(SE_ERR_FNF);
    const std::string action = verb ? verb : "open";
    // Any verb other than "open", such as "print", fails with SE_ERR_NOASSOC.
    if (action != "open") return Code(SE_ERR_NOASSOC);
    QString target = QString::fromUtf8(file);
    QUrl url;
    if (IsAddress(target)) {
        url = QUrl::fromUserInput(target);
    } else {
        target.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QFileInfo info(target);
        // A relative path is resolved against `directory` when one is given, otherwise against the
        // current folder.
        if (info.isRelative() && directory && *directory) {
            QString base = QString::fromUtf8(directory).replace(QLatin1Char('\\'), QLatin1Char('/'));
            info = QFileInfo(QDir(base), target);
        }
        if (!info.exists()) return Code(SE_ERR_FNF);
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    }
    if (!url.isValid()) return Code(SE_ERR_FNF);
    ui::ShellHandler handler;
    {
        std::lock_guard<std::mutex> lock(ui::g_lock);
        handler = ui::g_handler;
    }
    ui::ShellRequest request{action, url.toString().toStdString(), show};
    bool opened = handler ? handler(request) : QDesktopServices::openUrl(url);
    // Any value above 32 means success to callers; 42 is just such a value.
    return Code(opened ? 42 : SE_ERR_NOASSOC);
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOA)) return FALSE;
    info->hInstApp = ShellExecuteA(info->hwnd, info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory,
                                   info->nShow);
    info->hProcess = nullptr;
    // Success follows the same rule: an hInstApp above 32. hProcess is always null because no
    // process is started.
    return reinterpret_cast<std::intptr_t>(info->hInstApp) > 32;
}
