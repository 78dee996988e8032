#include "print/sheetprinting.h"

#include "app/installpaths.h"

#include "common/drillscreen.h"
#include "common/numberrules.h"
#include "print/sheetpainter.h"
#include "ui/cell.h"
#include "ui/linewidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPluginLoader>
#include <QSet>
#include <QStandardPaths>

#include <set>

namespace {

// The index of a control-array element, "Text1(3)" → 3; -1 for a control of its own.
int elementIndex(const QString &name)
{
    if (!name.endsWith(u')'))
        return -1;
    const qsizetype open = name.lastIndexOf(u'(');
    bool ok = false;
    const int index = open > 0 ? name.sliced(open + 1, name.size() - open - 2).toInt(&ok) : -1;
    return ok ? index : -1;
}

bool isSet(const Worksheet::Problem &problem)
{
    return std::any_of(problem.items.cbegin(), problem.items.cend(), [](const auto &item) {
        return item.kind == Worksheet::Item::Given && !item.text.trimmed().isEmpty();
    });
}

// Beside the program in a build folder; in the program's library folder once installed.
QString standardModulePath()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString name = QString::fromLatin1(InstallPaths::printerModule);
    const QString beside = programDir.filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(
        programDir.filePath(QString::fromLatin1(InstallPaths::printerModuleFolder) + u'/' + name));
}

// Loaded once and kept: Qt unloads nothing a program still uses.
PrinterModule *loadPrinterModule(const QString &path)
{
    static QHash<QString, PrinterModule *> loaded;
    const QString file = path.isEmpty() ? standardModulePath() : path;
    if (PrinterModule *module = loaded.value(file))
        return module;
    QPluginLoader loader(file);
    PrinterModule *module = qobject_cast<PrinterModule *>(loader.instance());
    if (module)
        loaded.insert(file, module);
    return module;
}

QString message(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

Worksheet worksheetOf(const DrillScreen &screen)
{
    // Each graded row names its problem through its answer label, "Label9(3)", and lists the
    // answer cells it reads; the labels themselves are the screen's, not the paper's.
    QMap<int, Worksheet::Problem> problems;
    QHash<QString, std::pair<int, int>> answerCells;
    QSet<QString> labelsLeftOut;
    for (const DrillScreen::Graded &row : screen.gradedRows()) {
        const int problem = elementIndex(row.answer->objectName());
        Worksheet::Problem &p = problems[problem];
        for (const Cell *cell : row.cells)
            answerCells.insert(cell->objectName(), {problem, int(p.results.size())});
        p.results.append(NumberText(row.value));
        labelsLeftOut << row.answer->objectName() << row.mark->objectName();
    }

    QMap<int, QRectF> bounds;
    for (QWidget *widget : screen.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QString name = widget->objectName();
        if (labelsLeftOut.contains(name))
            continue;
        Worksheet::Item item;
        item.place = QRectF(widget->geometry());
        int problem = elementIndex(name);
        if (const auto answer = answerCells.constFind(name); answer != answerCells.cend()) {
            problem = answer->first;
            item.kind = Worksheet::Item::Answer;
            item.row = answer->second;
        }
        if (!problems.contains(problem))
            continue;
        if (auto *cell = qobject_cast<QLineEdit *>(widget)) {
            if (item.kind == Worksheet::Item::Given)
                item.text = cell->text();
            item.rightAligned = cell->alignment() & Qt::AlignRight;
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            item.kind = Worksheet::Item::Sign;
            item.text = label->text();
        } else if (auto *line = qobject_cast<LineWidget *>(widget)) {
            item.kind = Worksheet::Item::Rule;
            item.line = QLineF(line->from(), line->to());
            item.place = QRectF(line->from(), line->to()).normalized();
        } else {
            continue;
        }
        problems[problem].items.append(item);
        bounds[problem] = bounds.value(problem, item.place).united(item.place);
    }

    Worksheet sheet;
    const QString title = screen.title();
    sheet.title = title.startsWith(u"ぴよまるの") ? title.mid(5) : title;
    sheet.places = int(problems.size());
    std::set<int> lefts;
    for (auto p = problems.begin(); p != problems.end(); ++p) {
        const QRectF box = bounds.value(p.key());
        lefts.insert(qRound(box.left()));
        for (Worksheet::Item &item : p->items) {
            item.place.translate(-box.topLeft());
            item.line.translate(-box.topLeft());
        }
        p->size = box.size();
        if (isSet(*p))
            sheet.problems.append(*p);
    }
    sheet.columns = std::max(1, int(lefts.size()));
    return sheet;
}

SheetPrinting::Dialogs SheetPrinting::standardDialogs()
{
    Dialogs dialogs;
    dialogs.saveFileName = [](QWidget *parent, const QString &proposed) {
        return QFileDialog::getSaveFileName(
            parent, message("PDFにほぞんする"), proposed, message("PDF (*.pdf)"));
    };
    dialogs.tell = [](QWidget *parent, const QString &text) {
        QMessageBox::information(parent, message("ぴよまる"), text);
    };
    return dialogs;
}

SheetPrinting::SheetPrinting(DrillScreen *screen, Dialogs dialogs)
    : QObject(screen)
    , m_screen(screen)
    , m_dialogs(std::move(dialogs))
{
    m_print = new QAction(message("プリントする…"), this);
    m_print->setObjectName(QStringLiteral("printSheet"));
    m_print->setShortcut(QKeySequence::Print);
    m_print->setShortcutContext(Qt::WindowShortcut);
    m_save = new QAction(message("PDFにほぞんする…"), this);
    m_save->setObjectName(QStringLiteral("saveSheet"));
    screen->addAction(m_print);
    connect(m_print, &QAction::triggered, this, &SheetPrinting::print);
    connect(m_save, &QAction::triggered, this, &SheetPrinting::savePdf);

    // A control that has no menu of its own passes the right click on to the screen; only the
    // screen's background (and the frames drawn on it) answers it.
    screen->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(screen, &QWidget::customContextMenuRequested, this, &SheetPrinting::showMenu);
}

void SheetPrinting::showMenu(QPoint pos)
{
    QWidget *under = m_screen->childAt(pos);
    if (under && !qobject_cast<QGroupBox *>(under))
        return;
    if (!m_menu) {
        m_menu = new QMenu(m_screen);
        m_menu->setObjectName(QStringLiteral("sheetMenu"));
        m_menu->addAction(m_print);
        m_menu->addAction(m_save);
    }
    // Not exec(): the screen goes on handling its events while the menu is open.
    m_menu->popup(m_screen->mapToGlobal(pos));
}

bool SheetPrinting::refuse(const Worksheet &sheet)
{
    // A modal dialog would swallow the release of a button held down on the screen, and
    // "こたえあわせ" would go on showing the answers after it closed.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return true;
    if (!sheet.isEmpty())
        return false;
    m_dialogs.tell(m_screen,
        message("まだ問題がありません。\n"
                "先に「お母さんのための出題ヘルプ」のボタンで問題を出してから、"
                "もう一度ためしてください。"));
    return true;
}

void SheetPrinting::print()
{
    const Worksheet sheet = worksheetOf(*m_screen);
    if (refuse(sheet))
        return;
    PrinterModule *module = loadPrinterModule(m_dialogs.printerModule);
    if (!module) {
        m_dialogs.tell(m_screen,
            message("プリントのしくみを読み込めませんでした。\n"
                    "「PDFにほぞんする…」で保存したPDFをプリントしてください。"));
        return;
    }
    // The document's name is also what the print dialog proposes when printing to a file.
    const PrinterModule::Outcome outcome = module->print(
        m_screen, QFileInfo(sheet.fileName(QDate::currentDate())).completeBaseName(),
        [&sheet](QPainter &painter, QPagedPaintDevice &device, bool withAnswers) {
            paintWorksheet(painter, device, sheet, withAnswers);
        },
        m_dialogs.printer);
    if (outcome == PrinterModule::Outcome::Failed) {
        m_dialogs.tell(m_screen,
            message("プリントできませんでした。\n"
                    "プリンターの電源、用紙、つながりを確かめて、もう一度ためしてください。\n"
                    "プリンターがないときは「PDFにほぞんする…」で保存できます。"));
    }
}

void SheetPrinting::savePdf()
{
    const Worksheet sheet = worksheetOf(*m_screen);
    if (refuse(sheet))
        return;
    QString path = m_dialogs.saveFileName(m_screen, proposedPath(sheet));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".pdf");
    const QString error = writeWorksheetPdf(sheet, path);
    if (!error.isEmpty()) {
        m_dialogs.tell(m_screen,
            message("PDFを保存できませんでした。\n%1\n\n"
                    "別のフォルダーを選んで、もう一度ためしてください。（%2）")
                .arg(QDir::toNativeSeparators(path), error));
    }
}

QString SheetPrinting::proposedPath(const Worksheet &sheet)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(sheet.fileName(QDate::currentDate()));
}
