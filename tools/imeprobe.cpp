// The addition screen and one plain QLineEdit, for scripts/manual/ime-check.sh to type into with a
// real input method. Prints where the fields are on the screen, then "ready"; once
// "さいてんする" has graded, prints every field's text as code points and the marks, and ends.
#include "addition/form3.h"
#include "app/application.h"
#include "ui/cell.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr const char *fields[] = {"Text1(0)", "Text2(0)", "Text3(0)", "Text4(0)", "Text8", "Text5",
    "Text6", "Text9", "Text14", "Text19"};
constexpr const char *marks[] = {"Label8(0)", "Label8(1)"};

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString codePoints(const QString &text)
{
    QStringList points;
    for (const char32_t c : text.toUcs4())
        points << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return points.isEmpty() ? QStringLiteral("(empty)") : points.join(u' ');
}

void sayWhere(const QString &name, const QWidget *widget)
{
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    say(QStringLiteral("at %1 %2 %3").arg(name).arg(centre.x()).arg(centre.y()));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();

    Form3 form;
    form.move(0, 0);
    // What the input method does to an ordinary field: the proof that Japanese input is on.
    QWidget plainWindow;
    plainWindow.setWindowTitle(QStringLiteral("plain QLineEdit"));
    auto *plain = new QLineEdit(&plainWindow);
    (new QVBoxLayout(&plainWindow))->addWidget(plain);
    plainWindow.resize(300, 60);
    plainWindow.move(0, 520);

    form.show();
    plainWindow.show();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&plainWindow)) {
        say(QStringLiteral("the windows were never shown"));
        return 1;
    }
    QTest::qWait(500); // the window manager's placement
    const Controls &controls = form.controls();
    sayWhere(QStringLiteral("plain"), plain);
    for (const char *name : fields)
        sayWhere(QLatin1String(name), controls.widget(QLatin1String(name)));
    sayWhere(QStringLiteral("Command1"), controls.widget(QStringLiteral("Command1")));
    say(QStringLiteral("input method module: %1")
            .arg(QString::fromLocal8Bit(qgetenv("QT_IM_MODULE"))));
    say(QStringLiteral("ready"));

    QObject::connect(
        controls.button(QStringLiteral("Command1")), &QPushButton::clicked, &form,
        [&] {
            say(QStringLiteral("plain QLineEdit: %1").arg(codePoints(plain->text())));
            for (const char *name : fields) {
                say(QStringLiteral("%1: %2").arg(
                    QLatin1String(name), codePoints(controls.cell(QLatin1String(name))->text())));
            }
            for (const char *name : marks) {
                say(QStringLiteral("%1: %2").arg(
                    QLatin1String(name), controls.label(QLatin1String(name))->text()));
            }
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return app.exec();
}
