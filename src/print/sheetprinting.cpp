#include "print/sheetprinting.h"

#include "common/installpaths.h"

#include "common/drillscreen.h"
#include "common/numberrules.h"
#include "print/sheetpainter.h"
#include "ui/cell.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPluginLoader>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QWidgetAction>

#include <optional>

namespace {

Worksheet::Kind kindOf(Screen screen)
{
    switch (screen) {
    case Screen::Form3:
        return Worksheet::Kind::Addition;
    case Screen::Form2:
        return Worksheet::Kind::Subtraction;
    case Screen::Form1:
        return Worksheet::Kind::Multiplication;
    case Screen::Form6:
        break;
    }
    return Worksheet::Kind::TimesTable;
}

// The digits a child sees for an operand whose cells grading joins into `text`, when grading
// reads them as that very number: blanks dropped as grading drops them, no cell at all read as
// 0, a leading zero not written. Nothing for anything else grading would read otherwise or not
// at all: full-width digits, kanji, "&H", a sign, an exponent, or more digits than `mostDigits`.
std::optional<QString> writtenDigits(const QString &text, int mostDigits)
{
    QString digits;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits += c;
    }
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    if (mostDigits > 0 && digits.size() > mostDigits)
        return std::nullopt;
    return digits;
}

bool blank(const QStringList &texts)
{
    return std::all_of(
        texts.cbegin(), texts.cend(), [](const QString &text) { return text.trimmed().isEmpty(); });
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
    Worksheet sheet;
    sheet.kind = kindOf(screen.screen());
    const QString title = screen.title();
    sheet.title = title.startsWith(u"ぴよまるの") ? title.mid(5) : title;
    const QList<QStringList> operands = screen.operandTexts();
    const QList<DrillScreen::Graded> graded = screen.gradedRows();
    sheet.places = int(operands.size());
    const qsizetype rowsEach = operands.isEmpty() ? 0 : graded.size() / operands.size();
    // The times table's fields take any length; four digits a side is the most its answer box
    // holds.
    const int mostDigits = sheet.kind == Worksheet::Kind::TimesTable ? 4 : 0;
    for (qsizetype i = 0; i < operands.size(); ++i) {
        if (blank(operands[i]))
            continue;
        Worksheet::Problem problem;
        problem.number = int(i + 1);
        QStringList written;
        for (const QString &text : operands[i]) {
            if (const std::optional<QString> digits = writtenDigits(text, mostDigits))
                written.append(*digits);
        }
        if (written.size() == operands[i].size()) {
            problem.operands = written;
            for (qsizetype r = i * rowsEach; r < (i + 1) * rowsEach; ++r)
                problem.results.append(NumberText(graded[r].value));
            // A one-digit multiplier is written with its product alone.
            if (sheet.kind == Worksheet::Kind::Multiplication && written.value(1).size() == 1)
                problem.results = problem.results.mid(problem.results.size() - 1);
        }
        sheet.problems.append(problem);
    }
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
    dialogs.offerPdf = [](QWidget *parent, const QString &text) {
        QMessageBox box(
            QMessageBox::Warning, message("ぴよまる"), text, QMessageBox::NoButton, parent);
        QPushButton *save = box.addButton(message("PDFにほぞんする…"), QMessageBox::AcceptRole);
        box.addButton(message("とじる"), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.exec();
        return box.clickedButton() == save;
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
    m_answers = new QAction(message("「こたえ」のページもつける"), this);
    m_answers->setObjectName(QStringLiteral("answerPages"));
    m_answers->setCheckable(true);
    m_answers->setChecked(m_choice.withAnswers);
    screen->addAction(m_print);
    connect(m_print, &QAction::triggered, this, &SheetPrinting::print);
    connect(m_save, &QAction::triggered, this, &SheetPrinting::savePdf);
    connect(m_answers, &QAction::toggled, this, [this](bool on) { m_choice.withAnswers = on; });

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
        m_menu->addSeparator();
        auto *count = new QWidget;
        auto *row = new QHBoxLayout(count);
        row->setContentsMargins(24, 2, 8, 2);
        auto *label = new QLabel(message("もんだいのまいすう"));
        m_count = new QSpinBox;
        m_count->setObjectName(QStringLiteral("sheetCount"));
        m_count->setRange(1, PrintChoice::mostSheets);
        m_count->setSuffix(message(" まい"));
        label->setBuddy(m_count);
        row->addWidget(label);
        row->addWidget(m_count);
        connect(m_count, &QSpinBox::valueChanged, this, [this](int n) { m_choice.sheets = n; });
        auto *countAction = new QWidgetAction(m_menu);
        countAction->setDefaultWidget(count);
        m_menu->addAction(countAction);
        m_menu->addAction(m_answers);
    }
    m_count->setValue(m_choice.sheets);
    // Not exec(): the screen goes on handling its events while the menu is open.
    m_menu->popup(m_screen->mapToGlobal(pos));
}

QList<Worksheet> SheetPrinting::sheets(int count) const
{
    QList<Worksheet> sheets {worksheetOf(*m_screen)};
    const QString mode = m_screen->lastMode();
    std::unique_ptr<DrillScreen> scratch;
    if (!mode.isEmpty() && count > 1) {
        // The times table steps on from the table the screen shows; the column screens draw
        // afresh whatever the cells hold.
        scratch = m_screen->makeAnother();
        for (const Cell *cell : m_screen->findChildren<Cell *>())
            scratch->controls().cell(cell->objectName())->setText(cell->text());
    }
    while (sheets.size() < count) {
        if (!scratch) {
            sheets.append(sheets.first());
            continue;
        }
        scratch->controls().button(mode)->click();
        sheets.append(worksheetOf(*scratch));
    }
    return sheets;
}

bool SheetPrinting::refuse(const Worksheet &sheet)
{
    // A modal dialog would swallow the release of a button held down on the screen, and
    // "こたえあわせ" would go on showing the answers after it closed.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return true;
    if (!sheet.isEmpty())
        return false;
    if (sheet.problems.isEmpty()) {
        m_dialogs.tell(m_screen,
            message("まだ問題がありません。\n"
                    "先に「お母さんのための出題ヘルプ」のボタンで問題を出してから、"
                    "もう一度ためしてください。"));
    } else {
        m_dialogs.tell(m_screen,
            message(
                "問題のマスに数字として読めない文字があるため、プリントできる問題がありません。\n"
                "半角の数字を入れるか、「お母さんのための出題ヘルプ」のボタンで問題を出してください"
                "。"));
    }
    return true;
}

void SheetPrinting::failed(const QString &why, const QList<Worksheet> &sheets)
{
    const QString text = why + message("\nかわりに同じプリントをPDFにほぞんできます。");
    if (!m_dialogs.offerPdf) {
        m_dialogs.tell(m_screen, text);
        return;
    }
    if (m_dialogs.offerPdf(m_screen, text))
        save(sheets);
}

void SheetPrinting::print()
{
    const Worksheet first = worksheetOf(*m_screen);
    if (refuse(first))
        return;
    PrinterModule *module = loadPrinterModule(m_dialogs.printerModule);
    if (!module) {
        failed(message("プリントのしくみを読み込めませんでした。"), sheets(m_choice.sheets));
        return;
    }
    // The problems are drawn once the parent has said how many sheets, and kept, so that a PDF
    // saved after a failed print holds the same problems.
    QList<Worksheet> printed;
    // The document's name is also what the print dialog proposes when printing to a file.
    const PrinterModule::Outcome outcome = module->print(
        m_screen, QFileInfo(first.fileName(QDate::currentDate())).completeBaseName(), m_choice,
        [this, &printed](QPainter &painter, QPagedPaintDevice &device, const PrintChoice &choice) {
            printed = sheets(choice.sheets);
            paintWorksheets(painter, device, printed, choice.withAnswers, choice.twoSided);
        },
        m_dialogs.printer);
    m_choice.sheets = std::clamp(m_choice.sheets, 1, PrintChoice::mostSheets);
    m_answers->setChecked(m_choice.withAnswers);
    if (outcome == PrinterModule::Outcome::Failed) {
        failed(message("プリントできませんでした。\n"
                       "プリンターの電源、用紙、つながりを確かめて、もう一度ためしてください。"),
            printed.isEmpty() ? sheets(m_choice.sheets) : printed);
    }
}

void SheetPrinting::savePdf()
{
    if (refuse(worksheetOf(*m_screen)))
        return;
    save(sheets(m_choice.sheets));
}

void SheetPrinting::save(const QList<Worksheet> &sheets)
{
    QString path = m_dialogs.saveFileName(m_screen, proposedPath(sheets.first()));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".pdf");
    const QString error = writeWorksheetPdf(sheets, m_choice.withAnswers, path);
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
