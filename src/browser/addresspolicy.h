#pragma once

#include <QString>
#include <QUrl>

// What a browser window opens and what it refuses, decided from the address alone: no web
// engine and no widgets, so every rule can be tried on its own. The window shows the page of
// an address that is Open and the notice() of any other verdict in its place.
namespace AddressPolicy {

enum class Verdict {
    Open,
    // Blank text: nothing is opened and nothing is said.
    Nothing,
    // A scheme other than the web's and the homepage's: file:, data:, mailto:…
    Refused,
    // Text that is no address, or one Chromium would drop without a word.
    Malformed,
    TooLong,
};

struct Decision
{
    Verdict verdict = Verdict::Nothing;
    // The address to open; empty unless the verdict is Open.
    QUrl address;
};

// Chromium drops longer addresses without starting a load.
inline constexpr qsizetype maxAddressLength = 2 * 1024 * 1024;

// http, https and the bundled homepage's own scheme, in any case.
bool allowedScheme(QStringView scheme);
// A valid address of an allowedScheme(); about:blank, which shows nothing.
bool allowed(const QUrl &address);

// A host that Chromium reads as an IPv4 address, because its last label is a number, but that
// is none ("999.999.999.999", "1.2.3.4.5"), where QUrl sees a name.
bool isBrokenIpv4(QStringView host);

// An address the window is asked to open: its starting address, the toolbar's home and search
// pages, a link the child clicked that would open another window.
Decision check(const QUrl &address);
// What the child typed into the address box. A scheme the child names is the one opened or
// refused; other text is read as a web address would be read from a browser's address bar.
Decision read(const QString &typed);

// A page asks for another window: only a link the child clicked opens, and in the same window;
// what a script opens unasked is dropped.
bool opensInPlace(const QUrl &requested, bool userInitiated);

// A page, a script or a redirect moves to `address`: the page itself goes only to an allowed()
// address; what its frames hold the engine's own rules decide.
bool mayNavigate(const QUrl &address, bool isMainFrame);

// What the window shows in place of the page for a verdict other than Open and Nothing.
QString notice(Verdict verdict);

}
