#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>

// What the desktop knows the program by, the same for the drill program and its browser helper,
// so that a task list shows every window of both as the one program of the desktop entry
// data/jp.piyomaru.Drill.desktop, with its icon.
namespace DesktopEntry {

// The entry's file name without ".desktop": the Wayland app id.
inline constexpr char appId[] = "jp.piyomaru.Drill";
// The X11 class of every window (WM_CLASS), which the entry names as its StartupWMClass.
inline constexpr char windowClass[] = "piyomaru";

// The windowing platforms to ask Qt for, in order, given the environment's QT_QPA_PLATFORM,
// DISPLAY and WAYLAND_DISPLAY; empty to leave Qt's own choice.
QByteArray preferredPlatform(
    const QByteArray &chosen, const QByteArray &x11Display, const QByteArray &waylandDisplay);
// Before the QApplication exists: applies preferredPlatform() to this process, and so to the
// browser helper it starts.
void choosePlatform();

// Once the QApplication exists: the class, the app id and the icon of every window.
void apply();
// The sizes Qt's X11 windows give a title bar and a task list when an icon has none of its own
// (an SVG): the icon's pictures in data/icons/ come at these, drawn from
// data/jp.piyomaru.Drill.svg (tools/iconpictures).
inline constexpr int iconSizes[] = {16, 32, 64, 128};
QIcon icon();
// The entry's Japanese name, as the desktop's menu shows it: 「ぴよまるの筆算ドリル」.
QString name();

} // namespace DesktopEntry
