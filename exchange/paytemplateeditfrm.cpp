/*
 * Builds the modal editor for a positive-pay template and keeps all edits in m_t, a copy of the
 * caller's template. The controls for the whole template write straight into m_t, while those of a
 * single field go through fieldEdited into the list that fields() picks by m_record. The table
 * mirrors that list row for row, so its current row is the index of the field being edited. Data
 * flows the other way through showTemplate, setRecord, showFields and showField, which mute the
 * change signals with m_loading or a QSignalBlocker so that loading isn't taken for editing.
 * Saving checks the template first, and edit() hands the result back only after that.
 */
#include "exchange/paytemplateeditfrm.h"

#include "core/prompts.h"
#include "exchange/formcontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace PositivePay;

namespace {

// The position in this list is the index in cmbDelimiter: the constructor fills the box from it,
// the change handler looks the character up by index, and showTemplate searches it the other way.
// A new delimiter needs an entry only here.
const QList<QPair<QChar, QString>> &delimiters()
{
    static const QList<QPair<QChar, QString>> list = {
        { QLatin1Char(','), QStringLiteral("Comma ,") },
        { QLatin1Char('|'), QStringLiteral("Bar |") },
        { QLatin1Char(';'), QStringLiteral("Semicolon ;") },
        { QLatin1Char('\t'), QStringLiteral("Tab") },
    };
    return list;
}

QComboBox *combo(const char *name, QWidget *parent, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    nameControl(c, name, QString());
    c->addItems(items);
    return c;
}

// The range also clamps what the code sets: setValue beyond it ends at the nearest bound.
QSpinBox *spin(const char *name, QWidget *parent, int low, int high)
{
    auto *s = new QSpinBox(parent);
    nameControl(s, name, QString());
    s->setRange(low, high);
    return s;
}

QLineEdit *line(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    nameControl(e, name, QString());
    return e;
}

// Push buttons in a dialog are auto-default, so one with the focus would take over Enter. Turning
// that off leaves Enter to Save, the only default button.
QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    nameControl(b, name, caption);
    b->setAutoDefault(false);
    return b;
}

// The trailer record (2) shares the header's kinds. cmbKind holds only positions in this list, so
// filling the box, showing a field and reading it back must all use the list of the same record.
QList<FieldKind> kindsOf(int record)
{
    return record == 0 ? detailKinds() : headerKinds();
}

} // namespace

// The order matters: the controls are created first, then connected, and only then does
// showTemplate load m_t into them, since loading touches nearly every control and runs handlers
// that use others.
TPayTemplateEditFrm::TPayTemplateEditFrm(const Template &t, QWidget *parent)
    : QDialog(parent)
    , m_t(t)
{
    setObjectName(QStringLiteral("PayTemplateEditFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Positive Pay Template"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QGroupBox(QStringLiteral("Layout"), this);
    auto *grid = new QGridLayout(top);
    edtName = line("edtName", top);
    cmbLayout = combo("cmbLayout", top, { QStringLiteral("Delimited"), QStringLiteral("Fixed width") });
    QStringList delimiterNames;
    for (const auto &d : delimiters())
        delimiterNames << d.second;
    cmbDelimiter = combo("cmbDelimiter", top, delimiterNames);
    cmbQuoting = combo("cmbQuoting", top,
        { QStringLiteral("Quotes as needed"), QStringLiteral("Quotes on every value"), QStringLiteral("No quotes") });
    chkHeaderLine = new QCheckBox(QStringLiteral("Header line of captions"), top);
    nameControl(chkHeaderLine, "chkHeaderLine", chkHeaderLine->text());
    chkAscii = new QCheckBox(QStringLiteral("ASCII only (letters lose their accents)"), top);
    nameControl(chkAscii, "chkAscii", chkAscii->text());
    cmbLineEnd = combo("cmbLineEnd", top, { QStringLiteral("CR LF"), QStringLiteral("LF") });
    spnRecordLength = spin("spnRecordLength", top, 0, 1000);
    // The special text stands in for the lowest value, so a length of 0 reads "to the last field".
    // The payee limit and the field width use their 0 in the same way.
    spnRecordLength->setSpecialValueText(QStringLiteral("to the last field"));
    // The index is cast straight to AmountForm and back, so these items must stay in the order of
    // its enumerators.
    cmbAmount = combo("cmbAmount", top,
        { QStringLiteral("Decimal (1234.56)"), QStringLiteral("Implied cents (123456)"),
            QStringLiteral("Whole dollars (1234)") });
    // As with the amounts, the order must follow the enumerators of DateForm, because the index is
    // cast both ways.
    cmbDate = combo("cmbDate", top,
        { QStringLiteral("MMDDYY"), QStringLiteral("MMDDYYYY"), QStringLiteral("YYYYMMDD"),
            QStringLiteral("MM/DD/YYYY"), QStringLiteral("YYMMDD") });
    edtIssueCode = line("edtIssueCode", top);
    edtVoidCode = line("edtVoidCode", top);
    spnPayeeLimit = spin("spnPayeeLimit", top, 0, 1000);
    spnPayeeLimit->setSpecialValueText(QStringLiteral("no limit"));

    int row = 0;
    // Takes row by reference, so each ++row below moves the later calls down a line. The label
    // goes in the given column and the control in the next, which is why the calls use columns 0
    // and 2.
    const auto put = [&](QWidget *control, const QString &label, int column) {
        grid->addWidget(labelFor(control, label, top), row, column);
        grid->addWidget(control, row, column + 1);
    };
    put(edtName, QStringLiteral("Name"), 0);
    put(cmbLayout, QStringLiteral("Layout"), 2);
    ++row;
    put(cmbDelimiter, QStringLiteral("Delimiter"), 0);
    put(cmbQuoting, QStringLiteral("Quoting"), 2);
    ++row;
    grid->addWidget(chkHeaderLine, row, 0, 1, 2);
    grid->addWidget(chkAscii, row, 2, 1, 2);
    ++row;
    put(cmbLineEnd, QStringLiteral("Line end"), 0);
    put(spnRecordLength, QStringLiteral("Record length"), 2);
    ++row;
    put(cmbAmount, QStringLiteral("Amount"), 0);
    put(cmbDate, QStringLiteral("Date"), 2);
    ++row;
    put(edtIssueCode, QStringLiteral("Issue code"), 0);
    put(edtVoidCode, QStringLiteral("Void code"), 2);
    ++row;
    put(spnPayeeLimit, QStringLiteral("Payee limit"), 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(top);

    auto *records = new QGroupBox(QStringLiteral("Fields"), this);
    auto *fieldsLayout = new QGridLayout(records);
    cmbRecord = combo("cmbRecord", records,
        { QStringLiteral("Detail record (one per check)"), QStringLiteral("Header record (first line)"),
            QStringLiteral("Trailer record (last line)") });
    fieldsLayout->addWidget(labelFor(cmbRecord, QStringLiteral("Record"), records), 0, 0);
    fieldsLayout->addWidget(cmbRecord, 0, 1, 1, 3);
    tblFields = new QTableWidget(0, 6, records);
    nameControl(tblFields, "tblFields", QStringLiteral("Fields of the record"));
    tblFields->setHorizontalHeaderLabels({ QStringLiteral("Field"), QStringLiteral("Caption / Text"),
        QStringLiteral("Start"), QStringLiteral("Width"), QStringLiteral("Align"), QStringLiteral("Pad") });
    // The cells are for display only. A field is changed in the controls below the table, and
    // fillRow then writes its row anew.
    tblFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblFields->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblFields->setSelectionMode(QAbstractItemView::SingleSelection);
    tblFields->verticalHeader()->hide();
    tblFields->verticalHeader()->setDefaultSectionSize(tblFields->fontMetrics().height() + 6);
    tblFields->setWordWrap(false);
    tblFields->horizontalHeader()->setStretchLastSection(true);
    tblFields->setColumnWidth(0, tblFields->fontMetrics().horizontalAdvance(QStringLiteral("Account Number")) + 16);
    tblFields->setColumnWidth(1, 160);
    for (int c = 2; c < 5; ++c)
        tblFields->setColumnWidth(c, 64);
    tblFields->setMinimumHeight(8 * (tblFields->fontMetrics().height() + 6));
    fieldsLayout->addWidget(tblFields, 1, 0, 1, 4);

    auto *fieldButtons = new QHBoxLayout;
    btnAddField = button("btnAddField", QStringLiteral("Add Field"), records);
    btnRemoveField = button("btnRemoveField", QStringLiteral("Remove Field"), records);
    btnUp = button("btnUp", QStringLiteral("Move Up"), records);
    btnDown = button("btnDown", QStringLiteral("Move Down"), records);
    for (QPushButton *b : { btnAddField, btnRemoveField, btnUp, btnDown })
        fieldButtons->addWidget(b);
    fieldButtons->addStretch();
    fieldsLayout->addLayout(fieldButtons, 2, 0, 1, 4);

    // Starts empty because the choices depend on the record; setRecord fills it.
    cmbKind = combo("cmbKind", records, {});
    edtCaption = line("edtCaption", records);
    edtText = line("edtText", records);
    // Columns count from 1, while a width of 0 means that the value keeps its own length.
    spnStart = spin("spnStart", records, 1, 1000);
    spnWidth = spin("spnWidth", records, 0, 1000);
    spnWidth->setSpecialValueText(QStringLiteral("as long as it is"));
    cmbAlign = combo("cmbAlign", records, { QStringLiteral("Left"), QStringLiteral("Right") });
    edtPad = line("edtPad", records);
    // fieldEdited keeps one character, and an empty box stands for a blank, as the placeholder
    // says.
    edtPad->setMaxLength(1);
    edtPad->setPlaceholderText(QStringLiteral("a blank"));
    // Rows 0 to 2 of this grid hold the record box, the table and the field buttons.
    int r = 3;
    const auto putField = [&](QWidget *control, const QString &label, int column) {
        fieldsLayout->addWidget(labelFor(control, label, records), r, column);
        fieldsLayout->addWidget(control, r, column + 1);
    };
    putField(cmbKind, QStringLiteral("Field"), 0);
    putField(edtCaption, QStringLiteral("Caption"), 2);
    ++r;
    putField(edtText, QStringLiteral("Text"), 0);
    putField(cmbAlign, QStringLiteral("Align"), 2);
    ++r;
    putField(spnStart, QStringLiteral("Start column"), 0);
    putField(spnWidth, QStringLiteral("Width"), 2);
    ++r;
    putField(edtPad, QStringLiteral("Pad character"), 0);
    fieldsLayout->setColumnStretch(1, 1);
    fieldsLayout->setColumnStretch(3, 1);
    layout->addWidget(records, 1);

    auto *buttons = new QHBoxLayout;
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    nameControl(btnSave, "btnSave", QStringLiteral("Save"));
    btnSave->setDefault(true);
    btnCancel = button("btnCancel", QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Every control changes the template as it changes.
    connect(edtName, &QLineEdit::textChanged, this, [this](const QString &text) { m_t.name = text; });
    connect(cmbLayout, &QComboBox::currentIndexChanged, this, &TPayTemplateEditFrm::layoutChanged);
    connect(cmbDelimiter, &QComboBox::currentIndexChanged, this,
        [this](int i) { m_t.delimiter = delimiters().value(i).first; });
    // Index 1 is All, 2 is None and anything else AsNeeded; showTemplate holds the reverse of this
    // mapping, so the two must change together.
    connect(cmbQuoting, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_t.quoting = i == 1 ? Quoting::All : i == 2 ? Quoting::None : Quoting::AsNeeded;
    });
    connect(chkHeaderLine, &QCheckBox::toggled, this, [this](bool on) { m_t.headerLine = on; });
    connect(chkAscii, &QCheckBox::toggled, this, [this](bool on) { m_t.asciiOnly = on; });
    connect(cmbLineEnd, &QComboBox::currentIndexChanged, this, [this](int i) { m_t.crlf = i == 0; });
    connect(spnRecordLength, &QSpinBox::valueChanged, this, [this](int v) { m_t.recordLength = v; });
    connect(cmbAmount, &QComboBox::currentIndexChanged, this, [this](int i) { m_t.amountForm = AmountForm(i); });
    connect(cmbDate, &QComboBox::currentIndexChanged, this, [this](int i) { m_t.dateForm = DateForm(i); });
    connect(edtIssueCode, &QLineEdit::textChanged, this, [this](const QString &text) { m_t.issueCode = text; });
    connect(edtVoidCode, &QLineEdit::textChanged, this, [this](const QString &text) { m_t.voidCode = text; });
    connect(spnPayeeLimit, &QSpinBox::valueChanged, this, [this](int v) { m_t.payeeLimit = v; });
    connect(cmbRecord, &QComboBox::currentIndexChanged, this, &TPayTemplateEditFrm::setRecord);
    // Moving to another column of the same row fires this too, which merely loads the same field
    // again.
    connect(tblFields, &QTableWidget::currentCellChanged, this, [this] { showField(); });
    // The seven field controls share one slot that rewrites the whole field from all of them, so
    // it must not run while they hold a mix of two fields.
    connect(cmbKind, &QComboBox::currentIndexChanged, this, &TPayTemplateEditFrm::fieldEdited);
    connect(edtCaption, &QLineEdit::textChanged, this, &TPayTemplateEditFrm::fieldEdited);
    connect(edtText, &QLineEdit::textChanged, this, &TPayTemplateEditFrm::fieldEdited);
    connect(spnStart, &QSpinBox::valueChanged, this, &TPayTemplateEditFrm::fieldEdited);
    connect(spnWidth, &QSpinBox::valueChanged, this, &TPayTemplateEditFrm::fieldEdited);
    connect(cmbAlign, &QComboBox::currentIndexChanged, this, &TPayTemplateEditFrm::fieldEdited);
    connect(edtPad, &QLineEdit::textChanged, this, &TPayTemplateEditFrm::fieldEdited);
    connect(btnAddField, &QPushButton::clicked, this, &TPayTemplateEditFrm::btnAddFieldClick);
    connect(btnRemoveField, &QPushButton::clicked, this, &TPayTemplateEditFrm::btnRemoveFieldClick);
    connect(btnUp, &QPushButton::clicked, this, &TPayTemplateEditFrm::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &TPayTemplateEditFrm::btnDownClick);
    connect(btnSave, &QPushButton::clicked, this, &TPayTemplateEditFrm::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    showTemplate();
    resize(660, 700);
}

// The constructor copies t, so a cancelled edit leaves the caller's template untouched. The result
// is copied out before frm, which owns it, goes out of scope.
bool TPayTemplateEditFrm::edit(QWidget *owner, Template &t, const QString &caption)
{
    TPayTemplateEditFrm frm(t, owner);
    frm.setWindowTitle(caption);
    if (frm.exec() != QDialog::Accepted)
        return false;
    t = frm.templ();
    t.name = t.name.trimmed();
    return true;
}

// Returns the list inside m_t itself, not a copy, so callers change the template directly. The
// same call gives another list once m_record changes.
QList<Field> &TPayTemplateEditFrm::fields()
{
    return m_record == 1 ? m_t.header : m_record == 2 ? m_t.trailer : m_t.fields;
}

// m_loading holds back layoutChanged's rewriting and fieldEdited. The small handlers of the
// template-wide controls still run, but they write back the value just read from m_t as long as
// the control can hold it.
void TPayTemplateEditFrm::showTemplate()
{
    m_loading = true;
    edtName->setText(m_t.name);
    cmbLayout->setCurrentIndex(m_t.layout == Layout::Fixed ? 1 : 0);
    // A delimiter that isn't in the list matches nothing: the box stays where it was, no signal
    // fires, and m_t keeps its own character until another is picked.
    for (int i = 0; i < delimiters().size(); ++i) {
        if (delimiters().at(i).first == m_t.delimiter)
            cmbDelimiter->setCurrentIndex(i);
    }
    cmbQuoting->setCurrentIndex(m_t.quoting == Quoting::All ? 1 : m_t.quoting == Quoting::None ? 2 : 0);
    chkHeaderLine->setChecked(m_t.headerLine);
    chkAscii->setChecked(m_t.asciiOnly);
    cmbLineEnd->setCurrentIndex(m_t.crlf ? 0 : 1);
    spnRecordLength->setValue(m_t.recordLength);
    cmbAmount->setCurrentIndex(int(m_t.amountForm));
    cmbDate->setCurrentIndex(int(m_t.dateForm));
    edtIssueCode->setText(m_t.issueCode);
    edtVoidCode->setText(m_t.voidCode);
    spnPayeeLimit->setValue(m_t.payeeLimit);
    m_loading = false;
    // Called directly because a delimited template leaves the box at index 0, which fires no
    // signal, and the controls would not be enabled or disabled to suit. The box already agrees
    // with m_t.layout here, so no field is given new columns.
    layoutChanged();
    setRecord(m_record);
}

// Runs both for a choice by the user and while a template is loaded. Only the first may change
// m_t; the enabling at the end is wanted in both cases.
void TPayTemplateEditFrm::layoutChanged()
{
    const bool fixed = cmbLayout->currentIndex() == 1;
    if (!m_loading) {
        // The old layout is kept so that columns are assigned only on a real switch from delimited
        // to fixed. Going back to delimited leaves widths and starts in the fields.
        const Layout was = m_t.layout;
        m_t.layout = fixed ? Layout::Fixed : Layout::Delimited;
        // Fields that have no columns yet get them one after another.
        if (fixed && was != Layout::Fixed) {
            // All three records are laid out, not just the one on show, and each begins again at
            // column 1.
            for (QList<Field> *record : { &m_t.header, &m_t.fields, &m_t.trailer }) {
                int next = 1;
                for (Field &f : *record) {
                    // A field with a width of its own keeps it along with its alignment and pad
                    // character; the others take the defaults for their kind.
                    if (f.width <= 0) {
                        const Field fresh = newField(f.kind, Layout::Fixed);
                        f.width = fresh.width;
                        f.align = fresh.align;
                        f.pad = fresh.pad;
                    }
                    // Every field gets a new start, also one that had a width already. Widths of
                    // 10, 8 and 12 give starts 1, 11 and 19.
                    f.start = next;
                    next += f.width;
                }
            }
        }
        // Redraws the rows, whose start column has just appeared or vanished, and keeps the same
        // field chosen.
        showFields(currentField());
    }
    // These apply to delimited files only. Disabling them leaves their values in m_t, so they are
    // back when the layout is switched again.
    for (QWidget *w : { static_cast<QWidget *>(cmbDelimiter), static_cast<QWidget *>(cmbQuoting),
             static_cast<QWidget *>(chkHeaderLine), static_cast<QWidget *>(chkAscii) })
        w->setEnabled(!fixed);
    spnRecordLength->setEnabled(fixed);
    spnStart->setEnabled(fixed);
}

// Serves both as the slot of cmbRecord and as a call from code, so it clamps the number and sets
// the box itself, with signals blocked to keep it from calling itself again.
void TPayTemplateEditFrm::setRecord(int record)
{
    m_record = qBound(0, record, 2);
    {
        const QSignalBlocker quiet(cmbRecord);
        cmbRecord->setCurrentIndex(m_record);
    }
    {
        // Clearing and filling the box changes its index. Unblocked, that would call fieldEdited
        // while m_record is already the new record but the table and controls still show the old
        // one, and a field of the new record would be overwritten.
        const QSignalBlocker quiet(cmbKind);
        cmbKind->clear();
        for (FieldKind k : kindsOf(m_record))
            cmbKind->addItem(kindCaption(k));
    }
    showFields(fields().isEmpty() ? -1 : 0);
}

// Gives an index into fields(), which holds because showFields sizes the table to the list after
// each change of its length. Callers test for -1 before they index.
int TPayTemplateEditFrm::currentField() const
{
    const int row = tblFields->currentRow();
    return row >= 0 && row < tblFields->rowCount() ? row : -1;
}

void TPayTemplateEditFrm::setCurrentField(int index)
{
    tblFields->setCurrentCell(index, 0);
}

// Needs a row that exists in both fields() and the table. A text field shows its text where the
// others show their caption. Width, alignment and pad stay empty for a width of 0, and the start
// shows only in a fixed layout: start 11, width 8, right-aligned with pad 0 reads 11, 8, Right, 0.
void TPayTemplateEditFrm::fillRow(int row)
{
    const Field &f = fields().at(row);
    const bool fixed = m_t.layout == Layout::Fixed;
    const QString texts[] = { kindCaption(f.kind), f.kind == FieldKind::Text ? f.text : f.caption,
        fixed ? QString::number(f.start) : QString(), f.width > 0 ? QString::number(f.width) : QString(),
        f.width > 0 ? (f.align == Align::Right ? QStringLiteral("Right") : QStringLiteral("Left")) : QString(),
        f.width > 0 ? (f.pad == QLatin1Char(' ') ? QStringLiteral("blank") : QString(f.pad)) : QString() };
    for (int c = 0; c < 6; ++c) {
        QTableWidgetItem *item = tblFields->item(row, c);
        // Items are made on first use and belong to the table from then on; later calls only
        // change their text.
        if (!item) {
            item = new QTableWidgetItem;
            tblFields->setItem(row, c, item);
        }
        item->setText(texts[c]);
    }
}

// Brings the table in line with fields() and then chooses a row, or none for -1. Call it after
// adding, removing or moving fields.
void TPayTemplateEditFrm::showFields(int select)
{
    {
        // Resizing can move the current cell, and showField would then run on a half-filled table.
        // With the signals blocked it has to be called once by hand at the end.
        const QSignalBlocker quiet(tblFields);
        tblFields->setRowCount(int(fields().size()));
        for (int row = 0; row < fields().size(); ++row)
            fillRow(row);
        tblFields->setCurrentCell(select, 0);
    }
    showField();
}

void TPayTemplateEditFrm::showField()
{
    const int i = currentField();
    const bool has = i >= 0;
    for (QWidget *w :
        { static_cast<QWidget *>(cmbKind), static_cast<QWidget *>(edtCaption), static_cast<QWidget *>(edtText),
            static_cast<QWidget *>(spnWidth), static_cast<QWidget *>(cmbAlign), static_cast<QWidget *>(edtPad),
            static_cast<QWidget *>(btnRemoveField), static_cast<QWidget *>(btnUp), static_cast<QWidget *>(btnDown) })
        w->setEnabled(has);
    spnStart->setEnabled(has && m_t.layout == Layout::Fixed);
    // Each setter below would otherwise fire fieldEdited, and the first one would write the
    // caption, text and width of the previous field into the one being shown.
    m_loading = true;
    if (has) {
        const Field &f = fields().at(i);
        cmbKind->setCurrentIndex(int(kindsOf(m_record).indexOf(f.kind)));
        edtCaption->setText(f.caption);
        edtText->setText(f.text);
        // Fields of a delimited layout have start 0, below the lowest value of the box. It shows 1
        // and the field keeps its 0, as m_loading is set.
        spnStart->setValue(qMax(1, f.start));
        spnWidth->setValue(f.width);
        cmbAlign->setCurrentIndex(f.align == Align::Right ? 1 : 0);
        edtPad->setText(f.pad == QLatin1Char(' ') ? QString() : QString(f.pad));
    } else {
        edtCaption->clear();
        edtText->clear();
        edtPad->clear();
    }
    // Narrows the enabling done above: the text box is open only for a text field. Testing has
    // first keeps at() from being called with -1.
    edtText->setEnabled(has && fields().at(i).kind == FieldKind::Text);
    m_loading = false;
}

// Copies all field controls into the current field. Following fields keep their start columns when
// a width changes here.
void TPayTemplateEditFrm::fieldEdited()
{
    const int i = currentField();
    if (m_loading || i < 0)
        return;
    Field &f = fields()[i];
    // The box holds a position in the record's list; with nothing chosen, the index is -1 and the
    // field becomes Blank.
    f.kind = kindsOf(m_record).value(cmbKind->currentIndex(), FieldKind::Blank);
    f.caption = edtCaption->text();
    f.text = edtText->text();
    f.start = m_t.layout == Layout::Fixed ? spnStart->value() : 0;
    f.width = spnWidth->value();
    f.align = cmbAlign->currentIndex() == 1 ? Align::Right : Align::Left;
    f.pad = edtPad->text().isEmpty() ? QLatin1Char(' ') : edtPad->text().at(0);
    edtText->setEnabled(f.kind == FieldKind::Text);
    // Redraws just this row. showFields would load the controls again, and setting the text anew
    // puts the cursor at the end while the user is typing.
    fillRow(i);
}

void TPayTemplateEditFrm::btnAddFieldClick()
{
    QList<Field> &list = fields();
    // A new detail field starts as Blank, one in a header or trailer as fixed text.
    const FieldKind kind = m_record == 0 ? FieldKind::Blank : FieldKind::Text;
    Field f = newField(kind, m_t.layout);
    if (m_t.layout == Layout::Fixed) {
        int end = 0;
        // Finds the last column in use, whatever the order of the list. Fields at 1 with width 10
        // and at 11 with width 8 end in columns 10 and 18, so the new one starts at 19.
        for (const Field &o : std::as_const(list))
            end = std::max(end, o.start - 1 + o.width);
        f.start = end + 1;
    }
    list << f;
    showFields(int(list.size()) - 1);
    cmbKind->setFocus();
}

void TPayTemplateEditFrm::btnRemoveFieldClick()
{
    const int i = currentField();
    if (i < 0)
        return;
    fields().removeAt(i);
    // Chooses the field that moved into the gap, or the new last one: removing index 2 of three
    // leaves 1 chosen, and removing the only field gives -1, none. Start columns of the remaining
    // fields don't close up.
    showFields(std::min(i, int(fields().size()) - 1));
}

// Swaps the field with its neighbour and does nothing at either end of the list. Whole fields are
// swapped, so each takes its start column along. The moved field stays chosen, and repeated clicks
// carry it further.
void TPayTemplateEditFrm::moveField(int by)
{
    const int i = currentField();
    const int to = i + by;
    if (i < 0 || to < 0 || to >= fields().size())
        return;
    fields().swapItemsAt(i, to);
    showFields(to);
}

void TPayTemplateEditFrm::btnUpClick()
{
    moveField(-1);
}

void TPayTemplateEditFrm::btnDownClick()
{
    moveField(1);
}

void TPayTemplateEditFrm::btnSaveClick()
{
    // Checks a copy, so a refused save leaves the name in m_t just as it was typed. The dialog
    // then stays open with all edits in place.
    Template t = m_t;
    t.name = t.name.trimmed();
    QStringList faults = problems(t);
    if (isReadyName(t.name))
        faults.prepend(QStringLiteral("\"%1\" is the name of a ready template; give yours another name.").arg(t.name));
    if (!faults.isEmpty()) {
        Prompts::get().information(
            QStringLiteral("The template cannot be saved yet:\n") + faults.join(QLatin1Char('\n')), windowTitle());
        return;
    }
    // Must come before accept(), since edit() reads the result from m_t once exec() returns.
    m_t = t;
    accept();
}
