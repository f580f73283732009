#include "register/mainfrm.h"

#include "core/errors.h"
#include "store/datamodule.h"

#include <QLabel>
#include <QVBoxLayout>

TmainFrm::TmainFrm(TDataModule1 &dm, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_account(new QLabel(this))
{
    setObjectName(QStringLiteral("mainFrm"));
    setWindowTitle(QStringLiteral("Quillmoor"));
    m_account->setObjectName(QStringLiteral("lblAccount"));
    m_account->setAccessibleName(QStringLiteral("Current account"));
    m_account->setAccessibleDescription(QStringLiteral("lblAccount"));
    m_account->setAlignment(Qt::AlignCenter);
    m_account->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setCentralWidget(m_account);
    resize(844, 595);
    refreshTitle();
}

void TmainFrm::refreshTitle()
{
    QString dbDir;
    try {
        dbDir = m_dm.GetDBDir();
    } catch (const QmError &e) {
        dbDir = e.message();
    }
    setWindowTitle(QStringLiteral("Quillmoor, Current account:") + m_dm.AccountName()
        + QStringLiteral(", Database Directory:") + dbDir);
    const QString file = m_dm.dsMain()->file();
    m_account->setText(file.isEmpty() ? QStringLiteral("No account is open.") : file);
}
