#pragma once

#include <QtCore/QUrl>

#include <gio/gio.h>

#include <optional>

namespace parloquin {

/// \brief Asks what the system has set for the way to a URL: its proxy, by the environment or the
/// desktop, and TLS for https.
///
/// Off this thread: the answer loads libraries, reads the desktop's settings, and may wait for
/// services that never come back. Nothing has to be asked for plain HTTP to this machine.
/// \param asked runs once on this thread's default GMainContext, at once when `cancelled` is
void askSystemRoute(
    const QUrl &url, GCancellable *cancelled, GAsyncReadyCallback asked, gpointer data);

struct SystemRoute {
    QUrl proxy; ///< as "http://user:password@host:3128" or "socks5://host"; empty where there is
                ///< none
    bool hasTls = true; ///< where it was asked for; said once on standard error where it is missing
};

/// \return the answer; nothing once it was cancelled, when the asker may be gone
[[nodiscard]] std::optional<SystemRoute> systemRoute(GAsyncResult *result);

/// \brief Whether the host is this machine by its name or address; no proxy is asked on that way.
[[nodiscard]] bool isThisMachine(const QString &host);

} // namespace parloquin
