/*
 * Relays the system's sleep and wake to every top-level window as WM_POWERBROADCAST. With D-Bus,
 * StartPowerEvents subscribes once to logind's PrepareForSleep signal on the system bus. The
 * SleepWatcher slot maps true to PBT_APMSUSPEND and false to PBT_APMRESUMESUSPEND and passes the
 * result to InjectPowerEvent. Without D-Bus, StartPowerEvents always returns false and nothing is
 * relayed.
 */
#include "platform/ui/Events.h"

#include "platform/ui/Messages.h"
#include "platform/ui/WindowHost.h"

#include <QObject>

#if defined(TALLINOR_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

namespace ui {

void InjectPowerEvent(UINT event) {
    for (detail::WindowHost* host : detail::WindowHost::All())
        if (host->IsTopLevel()) {
            HWND hwnd = host->Handle();
            // The handle is looked up again, so a host that Find no longer knows by its handle
            // gets no message.
            if (detail::WindowHost* alive = detail::WindowHost::Find(hwnd)) alive->Send(WM_POWERBROADCAST, event, 0);
        }
}

}  // namespace ui

#if defined(TALLINOR_HAVE_DBUS)

namespace {

// logind's PrepareForSleep(true) comes before the system sleeps, (false) after it wakes.
class SleepWatcher : public QObject {
    Q_OBJECT
public slots:
    void PrepareForSleep(bool sleeping) { ui::InjectPowerEvent(sleeping ? PBT_APMSUSPEND : PBT_APMRESUMESUSPEND); }
};

}  // namespace

namespace ui {

bool StartPowerEvents() {
    // One watcher per process; it is never deleted once connected.
    static SleepWatcher* watcher = nullptr;
    // A repeated call after a successful start returns true without subscribing again.
    if (watcher) return true;
    QDBusConnection bus = QDBusConnection::systemBus();
    // Fails when there is no system bus or logind's service is not registered on it.
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value())
        return false;
    watcher = new SleepWatcher;
    if (!bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                     QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), watcher,
                     SLOT(PrepareForSleep(bool)))) {
        // Frees the watcher and clears the pointer so that a later call can try again.
        delete watcher;
        watcher = nullptr;
        return false;
    }
    return true;
}

}  // namespace ui

#include "PowerEvents.moc"

#else

namespace ui {
bool StartPowerEvents() {
    return false;
}
}  // namespace ui

#endif
