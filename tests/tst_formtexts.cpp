// The texts the forms show, as built from the string table: no doubled apostrophe anywhere,
// and the "Don't show this screen again." boxes of the three information forms.

#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <functional>
#include <memory>

#include "TestEnv.h"
#include "engine/StringIds.h"
#include "engine/uUtils.h"
#include "mainwin/HtmlWarning.h"
#include "mainwin/Main.h"
#include "mainwin/SaveInfo.h"
#include "mainwin/fAbout.h"
#include "publish/fUpload.h"
#include "publish/joy.h"
#include "publish/serverwiz.h"
#include "stylewiz/BackWiz.h"

namespace {

using Factory = std::function<QWidget *()>;

// Every text the form and its controls show, each with the object that shows it.
QStringList ShownTexts(QWidget *Form)
{
    QStringList texts;
    auto add = [&texts](const QObject *Owner, const QString &Text) {
        // Empty texts are dropped here, so an empty result means that the form showed no text at
        // all. The object name in front lets a failure point at the control, as in "lblA: Don''t".
        if (!Text.isEmpty())
            texts << Owner->objectName() + ": " + Text;
    };
    QList<QWidget *> widgets = Form->findChildren<QWidget *>();
    // findChildren returns descendants only, so the form itself is added for its own title and
    // tool tip.
    widgets.prepend(Form);
    for (QWidget *w : widgets) {
        add(w, w->windowTitle());
        add(w, w->toolTip());
        add(w, w->whatsThis());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(w, label->text());
        // Check boxes, radio buttons and tool buttons derive from QAbstractButton too, so this one
        // cast covers them.
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, button->text());
        if (auto *group = qobject_cast<QGroupBox *>(w))
            add(w, group->title());
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            add(w, edit->placeholderText());
        if (auto *box = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < box->count(); ++i)
                add(w, box->itemText(i));
        if (auto *list = qobject_cast<QListWidget *>(w))
            for (int i = 0; i < list->count(); ++i)
                add(w, list->item(i)->text());
    }
    // Actions are not widgets and the search above misses them. A QAction without its own tool tip
    // derives one from its text, so the same words may be listed twice.
    for (const QAction *a : Form->findChildren<QAction *>()) {
        add(a, a->text());
        add(a, a->toolTip());
    }
    return texts;
}

}  // namespace

// QFETCH and addColumn need Factory as a metatype. The macro has to stand at global scope and
// before the first use.
Q_DECLARE_METATYPE(Factory)

class TestFormTexts : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each data row, so one form cannot pass its saved settings on to the
    // next.
    void init()
    {
        TestEnv::resetUserData();
        TestEnv::restoreDialogHooks();
    }

    void noDoubledApostrophe_data()
    {
        // The column holds a function and not a finished form, so each form is built only when its
        // own row runs, after init().
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("box");  // the "Don't show" box of the form, if it has one
        QTest::newRow("main window")
            << Factory([] { return static_cast<QWidget *>(TestEnv::shownMainWindow()); }) << "";
        QTest::newRow("File Save Information")
            << Factory([] { return static_cast<QWidget *>(new TfrmSaveInfo); }) << "chkShow";
        QTest::newRow("HTML warning")
            << Factory([] { return static_cast<QWidget *>(new TfrmHTMLWarn); }) << "chkHTML";
        QTest::newRow("Upload Successful")
            << Factory([] { return static_cast<QWidget *>(new TfrmJoy); }) << "chkJoy";
        QTest::newRow("Server Wizard")
            << Factory([] { return static_cast<QWidget *>(new TfrmServerWizard); }) << "";
        QTest::newRow("Style Wizard")
            << Factory([] { return static_cast<QWidget *>(new TfrmStyleWiz); }) << "";
        QTest::newRow("upload") << Factory([] { return static_cast<QWidget *>(new TfrmUpload); })
                                << "";
        QTest::newRow("about") << Factory([] { return static_cast<QWidget *>(new TfrmAbout); })
                               << "";
    }

    void noDoubledApostrophe()
    {
        QFETCH(Factory, make);
        QFETCH(QString, box);
        // A failed check returns from the function at once; the unique_ptr deletes the form on
        // that way out too.
        std::unique_ptr<QWidget> form(make());
        QVERIFY(form);
        const QStringList texts = ShownTexts(form.get());
        // Without this check a form that yields no texts would pass the search below unnoticed.
        QVERIFY(!texts.isEmpty());
        // All offending texts are gathered before the check, so one run reports them together.
        QStringList doubled;
        for (const QString &t : texts)
            if (t.contains("''"))
                doubled << t;
        QVERIFY2(doubled.isEmpty(), qPrintable(doubled.join('\n')));
        if (!box.isEmpty()) {
            auto *check = form->findChild<QAbstractButton *>(box);
            // findChild gives null when no button has that object name, so the pointer is checked
            // before its text is read.
            QVERIFY(check);
            QCOMPARE(check->text(), QString("Don't show this screen again."));
        }
    }
};

TV_TEST_MAIN(TestFormTexts)
#include "tst_formtexts.moc"
