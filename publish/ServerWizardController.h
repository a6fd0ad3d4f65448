#pragma once
// The Server Wizard's page flow and list editing, without widgets: the form passes each user
// event here and then shows the state this class holds (page, field texts, captions, which
// controls are visible or enabled, the list entries).
//
// The wizard edits a deep copy of the server list (WizardServers). Only when the user answers
// Yes to the save question at Finish does the copy replace the target list, which is then
// stored; a failed store puts the target list back as it was and keeps the wizard open.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "base/Result.h"
#include "engine/StringIds.h"
#include "publish/WWWServer.h"

class TServerWizardController {
public:
    // In the order of the form's pages.
    enum class Page { Action, ISP, Details, Advanced, List };
    enum class Action { Add = 0, Modify = 1, Delete = 2 };
    enum Field { fName, fAddress, fLogin, fPassword, fDirectory, fURL, FieldCount };
    enum class SaveAnswer { Yes, No, Cancel };
    enum class Outcome { Stay, Close };

    // What the wizard asks the user; the form answers through message boxes.
    struct Prompts {
        std::function<void(const QString &Text)> Warn;   // a problem with what was typed (OK)
        std::function<SaveAnswer()> AskSave;             // "save the changes?" (Yes, No, Cancel)
        std::function<void(const QString &Text)> Error;  // the list could not be stored (OK)
    };
    // Stores the target list (SaveServerList for the program's own list).
    using StoreFn = std::function<TResult()>;

    TServerWizardController(TServerList &Target, const TISPList &Presets, StoreFn Store,
                            Prompts Ask);

    // --- User events --------------------------------------------------------------------
    void ChooseAction(Action A);  // a radio button of the first page
    void Next();
    void Back();
    Outcome Finish();
    void EditField(Field F, const QString &Text);  // the user typed into a field
    void ClickFlatDir(bool Checked);               // "Don't create directories."
    void ChooseISP(int Index);                     // the user picked an entry of the ISP box
    void Advanced();
    void ChooseServer(int Row);  // an entry of the server list (-1: none)
    void OpenServer();           // double click in the server list
    void MoveUp();
    void MoveDown();
    void DeleteServer();

    // --- State shown by the form ----------------------------------------------------------
    Page CurrentPage() const { return m_page; }
    Action CurrentAction() const { return m_action; }
    const QString &Text(Field F) const { return m_text[F]; }
    bool FlatDirChecked() const { return m_flatDir; }
    const QStringList &ISPNames() const { return m_ispNames; }  // "Common", then the presets
    int ISPIndex() const { return m_ispIndex; }
    const QStringList &ListEntries() const { return m_listEntries; }
    int ListRow() const { return m_listRow; }

    bool AddressReadOnly() const { return m_addressReadOnly; }
    bool LoginEnabled() const { return m_loginEnabled; }  // login and password
    bool AdvancedGroupEnabled() const { return m_grpAdvancedEnabled; }
    bool AdvancedFieldsEnabled() const { return m_advFieldsEnabled; }  // folder and site
    int LoginLabel() const { return m_lblLogin; }                      // string numbers
    int PasswordLabel() const { return m_lblPassword; }
    int DirLabel() const { return m_lblDir; }
    int URLLabel() const { return m_lblURL; }

    bool BackEnabled() const { return m_backEnabled; }
    bool NextVisible() const { return m_nextVisible; }
    bool FinishVisible() const { return m_finishVisible; }
    bool DeleteVisible() const { return m_deleteVisible; }
    bool ModifyLabelVisible() const { return m_lblModify; }
    bool ModifyDescVisible() const { return m_lblModDesc; }
    bool DeleteLabelVisible() const { return m_lblDelete; }
    bool DeleteDescVisible() const { return m_lblDelDesc; }
    // True once after the wizard asked for the keyboard focus in the description field.
    bool TakeNameFocus();

    // --- Working state ---------------------------------------------------------------------
    const TServerList &WizardServers() const { return m_servers; }
    const tWWWServerType &EditedServer() const { return *m_edited; }
    bool EditedIsListed() const;
    bool ServersChanged() const { return m_changed; }

    // The site address from the fields and the chosen ISP entry; for "Common", on the host of
    // the FTP address without its port.
    QString BuildURL() const;
    // Shows a message and gives false when a field the server needs is empty.
    bool CheckFields();
    // Why a description cannot be stored ("" when it can); Other is the server it belongs to.
    QString DescriptionProblem(const tWWWServerType &Other) const;

private:
    void SetField(Field F, const QString &Text);  // by program: runs the change handler
    void FieldChanged(Field F);
    void SetFlatDir(bool Checked);
    void MarkChanged() { m_changed = true; }
    template <typename T>
    void Store(T &Member, const T &Value)
    {
        if (Member != Value) {
            Member = Value;
            MarkChanged();
        }
    }

    const ISPDetails *PresetAt(int BoxIndex) const;
    const ISPDetails *BoxPreset() const { return PresetAt(m_ispIndex); }
    bool BoxIsCommon() const { return m_ispIndex <= 0; }
    bool BoxIsGeoCities() const;
    int FindPreset(const QString &Name) const;

    void NewServer();
    void ShowFinish();
    void ShowListPage();
    void RebuildList();
    tWWWServerType *ListRecord(int Row) const;
    void ClearServer();
    void ClearFields();
    void ShowMyDetails();
    void LeaveISPPage();
    void SettlePresetDetails();
    void ApplyGeoCitiesDetails();
    void Move(int Step);
    void RemoveWWWServer(int Row);
    bool ValidateDescriptions();
    // Refuses a login name, password or folder that cannot go into an FTP command.
    bool ValidateCommandValues();
    void ShowDetailsOf(tWWWServerType *Server);
    bool WriteServerInfo();

    TServerList &m_target;
    const TISPList &m_presets;
    StoreFn m_store;
    Prompts m_ask;
    const QString m_commonName;

    TServerList m_servers;                        // WizardServers
    std::unique_ptr<tWWWServerType> m_newServer;  // the record being added, until appended
    tWWWServerType *m_edited = nullptr;           // EditedServer
    std::vector<tWWWServerType *> m_listRecords;  // the record of each list entry

    Page m_page = Page::Action;
    Action m_action = Action::Add;
    bool m_loading = false;
    bool m_changed = false;
    bool m_advancedShown = false;

    std::array<QString, FieldCount> m_text;
    bool m_flatDir = false;
    QStringList m_ispNames;
    int m_ispIndex = 0;
    QStringList m_listEntries;
    int m_listRow = -1;

    bool m_addressReadOnly = false;
    bool m_loginEnabled = true;
    bool m_grpAdvancedEnabled = true;
    bool m_advFieldsEnabled = true;
    int m_lblLogin = StrId::WizLoginLabel;
    int m_lblPassword = StrId::WizPasswordLabel;
    int m_lblDir = StrId::WizDirectoryLabel;
    int m_lblURL = StrId::WizUrlLabel;

    bool m_backEnabled = false;
    bool m_nextVisible = true;
    bool m_finishVisible = false;
    bool m_deleteVisible = false;
    bool m_lblModify = false;
    bool m_lblModDesc = false;
    bool m_lblDelete = false;
    bool m_lblDelDesc = false;
    bool m_focusName = false;
};
