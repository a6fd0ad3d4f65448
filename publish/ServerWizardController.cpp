/*
 * Drives a wizard for adding, changing, ordering and deleting web servers, holding its page,
 * labels and field texts as plain state for a view to show. All edits go to copies of the target
 * list: m_edited points either at one of these copies or at the pending new server, and a changed
 * field text is written straight through to it. Next, Back and Advanced move between the pages and
 * refill the fields from the record or the chosen preset. Finish settles derived values,
 * validates, asks, and only then replaces the target list and has it stored.
 */
#include "publish/ServerWizardController.h"

#include <QRegularExpression>
#include <algorithm>

#include "engine/StringIds.h"
#include "engine/uUtils.h"

namespace {

const QString PublicHtml = QStringLiteral("public_html");
const QString GeoCitiesName = QStringLiteral("GeoCities");

bool IsGeoCities(const QString &Name) { return Name.toLower() == QLatin1String("geocities"); }

// The host of an FTP address ("host", "host:port", "[v6]:port") without the port, which is
// the FTP server's and no web server's.
QString WebHostOf(const QString &Address)
{
    // "example.org:2121" gives "example.org" and "[::1]:21" gives "[::1]". An IPv6 address without
    // brackets has too many colons to match and comes back whole, as does a host without a port.
    static const QRegularExpression withPort(QStringLiteral(R"(^(\[[^\]]*\]|[^:\[\]]*):[0-9]*$)"));
    const QRegularExpressionMatch m = withPort.match(Address);
    return m.hasMatch() ? m.captured(1) : Address;
}

std::unique_ptr<tWWWServerType> CopyOf(const tWWWServerType &Server)
{
    return std::make_unique<tWWWServerType>(Server);
}

}  // namespace

TServerWizardController::TServerWizardController(TServerList &Target, const TISPList &Presets,
                                                 StoreFn StoreList, Prompts Ask)
    : m_target(Target),
      m_presets(Presets),
      m_store(std::move(StoreList)),
      m_ask(std::move(Ask)),
      m_commonName(LoadStr(StrId::WizCommonIsp))
{
    // Comes first so that m_edited points at a record from here on; the field handlers use it
    // without a null check.
    NewServer();
    // The passwords still in the keyring are needed now; one that cannot be read is left there.
    if (const TResult read = ReadServerPasswords(m_target); !read && m_ask.Warn)
        m_ask.Warn(read.Problem());
    m_loading = true;
    // Copied only after the passwords were read into the target, so the copies hold them too.
    for (const auto &server : m_target)
        m_servers.push_back(CopyOf(*server));
    // Row 0 of the box is the common entry, so preset i stands at row i + 1. PresetAt and every
    // FindPreset(...) + 1 count on this shift.
    m_ispNames << m_commonName;
    for (const auto &preset : m_presets)
        m_ispNames << preset->Name;
    m_ispIndex = 0;
    RebuildList();
    m_loading = false;
}

// Hands out the request for focus once: reading it also resets it.
bool TServerWizardController::TakeNameFocus() { return std::exchange(m_focusName, false); }

// False while m_edited is the pending server of NewServer, true once it is one of the records in
// m_servers. Next and Finish use this to tell whether a new record has already joined the list.
bool TServerWizardController::EditedIsListed() const
{
    return std::any_of(m_servers.begin(), m_servers.end(),
                       [this](const auto &s) { return s.get() == m_edited; });
}

// --- Fields and their change handlers --------------------------------------------------------

void TServerWizardController::SetField(Field F, const QString &Text)
{
    // An unchanged text stops here and does not reach the record. Callers that need the record set
    // regardless must store the value themselves, as ClearServer does for the directory.
    if (m_text[F] == Text)
        return;
    m_text[F] = Text;
    FieldChanged(F);
}

void TServerWizardController::EditField(Field F, const QString &Text) { SetField(F, Text); }

void TServerWizardController::FieldChanged(Field F)
{
    // While a record is being loaded into the fields, nothing may flow back into it.
    if (m_loading)
        return;
    tWWWServerType &s = *m_edited;
    const QString &t = m_text[F];
    switch (F) {
    case fName:
        Store(s.Name, t);
        break;
    case fAddress:
        Store(s.Address, t);
        break;
    case fLogin:
        Store(s.UserName, t);
        break;
    case fPassword:
        if (!s.KeyringKey.isEmpty()) {
            s.KeyringKey.clear();  // typed anew: the one in the keyring is replaced
            MarkChanged();
        }
        Store(s.Password, t);
        break;
    // For GeoCities the two advanced fields hold the neighbourhood and the member number.
    case fDirectory:
        // The target depends on the box's current row, so m_ispIndex must be set before these two
        // fields are changed: with GeoCities chosen the text lands in ExtendedA, otherwise in
        // Directory.
        Store(BoxIsGeoCities() ? s.ExtendedA : s.Directory, t);
        break;
    case fURL:
        Store(BoxIsGeoCities() ? s.ExtendedB : s.URL, t);
        break;
    case FieldCount:
        break;
    }
}

void TServerWizardController::SetFlatDir(bool Checked)
{
    if (m_flatDir == Checked)
        return;
    ClickFlatDir(Checked);
}

// Unlike SetFlatDir, does not compare first, so the record gets the value even when the box
// already shows it.
void TServerWizardController::ClickFlatDir(bool Checked)
{
    m_flatDir = Checked;
    if (!m_loading)
        Store(m_edited->FlatDir, quint8(Checked ? 1 : 0));
}

// --- The ISP box -----------------------------------------------------------------------------

const ISPDetails *TServerWizardController::PresetAt(int BoxIndex) const
{
    // With three presets, rows 1 to 3 give a preset; row 0, a negative row or row 4 gives null.
    if (BoxIndex < 1 || BoxIndex > int(m_presets.size()))
        return nullptr;
    return m_presets[BoxIndex - 1].get();
}

bool TServerWizardController::BoxIsGeoCities() const
{
    return IsGeoCities(m_ispNames.value(m_ispIndex));
}

// Runs through to the end, so of several presets with the same name the last one wins. An unknown
// or empty ISP name that no preset bears gives -1, which callers turn into row 0, the common
// entry, by adding 1.
int TServerWizardController::FindPreset(const QString &Name) const
{
    int found = -1;
    for (int i = 0; i < int(m_presets.size()); ++i)
        if (m_presets[i]->Name == Name)
            found = i;
    return found;
}

void TServerWizardController::ChooseISP(int Index)
{
    if (Index < 0 || Index >= m_ispNames.size())
        return;
    m_ispIndex = Index;
    if (BoxIsCommon()) {
        m_grpAdvancedEnabled = true;
        // The box must already stand on the new row here, or the text could go to a GeoCities
        // field. A server without a directory is offered "public_html"; one that has a directory
        // keeps it.
        SetField(fDirectory, m_edited->Directory.isEmpty() ? PublicHtml : m_edited->Directory);
    } else {
        m_grpAdvancedEnabled = false;
    }
}

QString TServerWizardController::BuildURL() const
{
    if (BoxIsCommon())
        return QStringLiteral("http://") + WebHostOf(m_edited->Address) + QStringLiteral("/~")
            + m_edited->UserName + QStringLiteral("/");
    const ISPDetails *p = BoxPreset();
    QString url = ReplaceAllNoCase(p->URL, QStringLiteral("%login%"), m_text[fLogin]);
    if (IsGeoCities(p->Name)) {
        // For GeoCities the directory and URL fields hold the neighbourhood and the member number,
        // so a pattern ending in "%neighbourhood%/%geonumber%" with "Area" and "1234" ends in
        // "Area/1234".
        url = ReplaceAllNoCase(url, QStringLiteral("%neighbourhood%"), m_text[fDirectory]);
        url = ReplaceAllNoCase(url, QStringLiteral("%geonumber%"), m_text[fURL]);
    }
    return url;
}

bool TServerWizardController::CheckFields()
{
    // Only the first problem is reported, in the order name, address, login. An empty login passes
    // only for a preset whose Login flag is off.
    int problem = 0;
    const ISPDetails *preset = BoxPreset();
    if (m_text[fName].isEmpty())
        problem = StrId::WizDescriptionMissing;
    else if (m_text[fAddress].isEmpty())
        problem = StrId::WizAddressMissing;
    else if (m_text[fLogin].isEmpty() && (!preset || preset->Login))
        problem = StrId::WizLoginMissing;
    if (problem == 0)
        return true;
    m_ask.Warn(LoadStr(problem));
    return false;
}

// --- Pages -----------------------------------------------------------------------------------

void TServerWizardController::NewServer()
{
    // Replaces the pending record and points m_edited at it. The record stays outside m_servers,
    // and so out of the list and the stored data, until Finish moves it there.
    m_newServer = std::make_unique<tWWWServerType>();
    m_edited = m_newServer.get();
}

void TServerWizardController::ShowFinish()
{
    m_nextVisible = false;
    m_finishVisible = true;
}

void TServerWizardController::ChooseAction(Action A)
{
    // A choice is taken only on the first page; later pages rely on m_action staying as it was
    // when Next was pressed.
    if (m_page == Page::Action)
        m_action = A;
}

void TServerWizardController::Next()
{
    const Page from = m_page;
    if (from == Page::Details || from == Page::Advanced)
        return;
    // Without a chosen row, m_edited could be the pending server, and Modify would go on to edit a
    // record that is not in the list.
    if (from == Page::List && m_action == Action::Modify && m_listRow < 0) {
        m_ask.Warn(LoadStr(StrId::WizChooseToModify));
        return;
    }
    m_backEnabled = true;
    m_nextVisible = m_finishVisible = m_deleteVisible = true;
    m_lblModify = m_lblDelete = false;
    switch (from) {
    case Page::Action:
        switch (m_action) {
        case Action::Add:
            // ClearServer writes through to m_edited. Run on a listed server it would blank that
            // server's data, so a fresh record takes its place first; a pending one is simply
            // reused.
            if (EditedIsListed())
                NewServer();
            ClearServer();
            m_page = Page::ISP;
            break;
        case Action::Modify:
            m_deleteVisible = m_lblDelDesc = false;
            m_lblModify = m_lblModDesc = true;
            ShowListPage();
            break;
        case Action::Delete:
            m_lblModDesc = false;
            m_lblDelDesc = m_lblDelete = true;
            ShowListPage();
            ShowFinish();
            break;
        }
        break;
    case Page::ISP:
        // Must run before the details page shows, since it fills the fields and the read-only and
        // enabled states that page uses.
        LeaveISPPage();
        m_page = Page::Details;
        m_focusName = true;
        ShowFinish();
        break;
    case Page::List:
        m_ispIndex = FindPreset(m_edited->ISP) + 1;
        m_page = Page::ISP;
        break;
    case Page::Details:
    case Page::Advanced:
        break;
    }
}

void TServerWizardController::OpenServer()
{
    // What Next does, also in the delete action, where Next is hidden.
    if (m_page == Page::List && m_listRow >= 0)
        Next();
}

void TServerWizardController::Back()
{
    m_nextVisible = true;
    m_finishVisible = m_deleteVisible = false;
    m_lblModify = m_lblDelete = m_lblDelDesc = m_lblModDesc = false;
    switch (m_page) {
    case Page::ISP:
        if (m_action == Action::Add) {
            m_page = Page::Action;
        } else if (m_action == Action::Modify) {
            m_lblModDesc = m_lblModify = true;
            ShowListPage();
        } else {
            m_lblDelDesc = true;
        }
        break;
    case Page::Details:
        m_page = Page::ISP;
        break;
    case Page::Advanced:
        m_page = Page::Details;
        m_focusName = true;
        ShowFinish();
        break;
    case Page::List:
        m_page = Page::Action;
        break;
    case Page::Action:
        break;
    }
    if (m_page == Page::Action)
        m_backEnabled = false;
}

void TServerWizardController::ClearServer()
{
    SetField(fName, QString());
    SetField(fAddress, QString());
    SetField(fLogin, QString());
    SetField(fPassword, QString());
    // Reset before the next two fields, so that their texts go to Directory and URL and not to the
    // GeoCities values.
    m_ispIndex = 0;
    SetField(fDirectory, PublicHtml);
    SetField(fURL, QString());
    // The new server holds what the fields show, whatever they held before.
    Store(m_edited->Directory, PublicHtml);
}

// Sets the texts directly and not through SetField, so the record being edited is left as it is;
// ClearServer is the variant that resets the record too.
void TServerWizardController::ClearFields()
{
    m_loading = true;
    for (int f = 0; f < FieldCount; ++f)
        m_text[f].clear();
    m_text[fDirectory] = PublicHtml;
    m_loading = false;
}

// Carries the choice in the ISP box over to the details page. With a preset, its values go through
// the fields into the record; without one, the fields are refilled from the record, which matters
// after a switch away from GeoCities, when two of them held other things.
void TServerWizardController::LeaveISPPage()
{
    m_addressReadOnly = false;
    m_loginEnabled = true;
    const bool geo = m_ispNames.value(m_ispIndex) == GeoCitiesName;
    m_lblLogin = geo ? StrId::WizMemberNameLabel : StrId::WizLoginLabel;
    m_lblPassword = geo ? StrId::WizMemberPasswordLabel : StrId::WizPasswordLabel;
    m_lblDir = geo ? StrId::WizNeighbourhoodLabel : StrId::WizDirectoryLabel;
    m_lblURL = geo ? StrId::WizMemberAddressLabel : StrId::WizUrlLabel;

    tWWWServerType &s = *m_edited;
    if (const ISPDetails *preset = BoxPreset()) {
        Store(s.ISP, preset->Name);
        // An added server starts out with the preset's name as its description, while a modified
        // one keeps its own.
        if (m_action == Action::Add)
            SetField(fName, preset->Name);
        else if (m_action == Action::Modify)
            SetField(fName, s.Name);
        SetField(fAddress, preset->Address);
        m_addressReadOnly = true;
        if (!preset->Login)
            m_loginEnabled = false;
        // The preset's folder and its folder rule belong to the server as soon as it is
        // chosen, whether or not the advanced page is opened.
        if (BoxIsGeoCities()) {
            // Stored directly because the directory field stands for ExtendedA here; SetField
            // would put the preset's folder in the place of the neighbourhood.
            Store(s.Directory, preset->Directory);
            SetField(fDirectory, s.ExtendedA);
            SetField(fURL, s.ExtendedB);
        } else {
            SetField(fDirectory, preset->Directory);
        }
        // The two flags are opposites: a preset with CreateDir set gives a server with FlatDir 0.
        SetFlatDir(!preset->CreateDir);
    } else {
        SetField(fName, s.Name);
        SetField(fAddress, s.Address);
        SetField(fDirectory, s.Directory);
        SetField(fURL, s.URL);
        SetFlatDir(s.FlatDir != 0);
        Store(s.ISP, QString());  // a server switched to "Common" has no preset any more
    }
}

void TServerWizardController::Advanced()
{
    // The checks come first because the site address below is built from the address and login.
    if (m_page != Page::Details || !CheckFields())
        return;
    m_grpAdvancedEnabled = m_advFieldsEnabled = true;
    const tWWWServerType &s = *m_edited;
    const bool adding = m_action == Action::Add;
    if (BoxIsCommon()) {
        // Only an empty address is filled in, so one already typed survives a second visit to the
        // page.
        if (adding && m_text[fURL].isEmpty())
            SetField(fURL, BuildURL());
        SetField(fDirectory, adding && s.Directory.isEmpty() ? PublicHtml : s.Directory);
        SetFlatDir(s.FlatDir != 0);
    } else if (BoxIsGeoCities()) {
        SetField(fDirectory, s.ExtendedA);
        SetField(fURL, s.ExtendedB);
        SetFlatDir(!BoxPreset()->CreateDir);
    } else {
        // An ordinary preset dictates folder, address and folder rule, so the page only shows them
        // and its fields are disabled.
        m_grpAdvancedEnabled = m_advFieldsEnabled = false;
        SetField(fDirectory, BoxPreset()->Directory);
        SetField(fURL, BuildURL());
        SetFlatDir(!BoxPreset()->CreateDir);
    }
    m_page = Page::Advanced;
    // Tells SettlePresetDetails that the user has seen the site address of a common server, which
    // it must then leave alone when adding.
    m_advancedShown = true;
}

// --- The list page ---------------------------------------------------------------------------

void TServerWizardController::ShowListPage()
{
    m_page = Page::List;
    RebuildList();
}

// Builds the visible rows, which leave out servers without a name: with "A", "" and "B" in
// m_servers, row 1 is "B". Rows are therefore no indexes into m_servers. The records are held as
// plain pointers, so the list has to be rebuilt after a server is removed. The chosen row follows
// m_edited and is -1 when that is not listed.
void TServerWizardController::RebuildList()
{
    m_listRecords.clear();
    m_listEntries.clear();
    m_listRow = -1;
    for (const auto &server : m_servers)
        if (!server->Name.isEmpty()) {
            if (server.get() == m_edited)
                m_listRow = int(m_listRecords.size());
            m_listRecords.push_back(server.get());
            m_listEntries << server->Name;
        }
}

tWWWServerType *TServerWizardController::ListRecord(int Row) const
{
    // Null for any row outside the list, including -1 for no choice; Move and DeleteServer use
    // this as their only range check.
    return Row >= 0 && Row < int(m_listRecords.size()) ? m_listRecords[Row] : nullptr;
}

void TServerWizardController::ChooseServer(int Row)
{
    tWWWServerType *server = ListRecord(Row);
    if (!server)
        return;
    m_listRow = Row;
    // Set before ShowMyDetails, which loads whatever m_edited points at.
    m_edited = server;
    ShowMyDetails();
}

void TServerWizardController::ShowMyDetails()
{
    // The flag keeps these assignments from writing back. Without it, a differing password text
    // would clear the record's KeyringKey, and the directory, set while the box still stands on
    // the previous server's row, could end up in ExtendedA.
    m_loading = true;
    const tWWWServerType &s = *m_edited;
    SetField(fName, s.Name);
    SetField(fAddress, s.Address);
    SetField(fDirectory, s.Directory);
    SetField(fLogin, s.UserName);
    SetField(fPassword, s.Password);
    m_ispIndex = FindPreset(s.ISP) + 1;
    SetField(fURL, s.URL);
    m_flatDir = s.FlatDir != 0;
    m_loading = false;
}

void TServerWizardController::MoveUp() { Move(-1); }
void TServerWizardController::MoveDown() { Move(+1); }

void TServerWizardController::Move(int Step)
{
    tWWWServerType *server = ListRecord(m_listRow);
    tWWWServerType *neighbour = ListRecord(m_listRow + Step);
    // At the top or bottom of the list there is no neighbour, and nothing is moved or marked as
    // changed.
    if (!server || !neighbour)
        return;
    auto at = [this](tWWWServerType *s) {
        return std::find_if(m_servers.begin(), m_servers.end(),
                            [s](const auto &p) { return p.get() == s; });
    };
    // The two may stand apart in m_servers when a nameless server lies between them: moving "A"
    // down in "A", "", "B" gives "B", "", "A". Only the owning pointers are swapped, so m_edited
    // and the other pointers to the records stay valid.
    std::iter_swap(at(server), at(neighbour));
    RebuildList();
    // RebuildList selects the row of m_edited; the selection is set again here so that it follows
    // the server that was moved.
    m_listRow =
        int(std::find(m_listRecords.begin(), m_listRecords.end(), server) - m_listRecords.begin());
    MarkChanged();
}

void TServerWizardController::DeleteServer()
{
    if (!ListRecord(m_listRow))
        return;
    RemoveWWWServer(m_listRow);
    ClearFields();
    MarkChanged();
}

void TServerWizardController::RemoveWWWServer(int Row)
{
    // The pointer is fetched before the erase and only compared during it. Erasing destroys the
    // record, so NewServer gives m_edited a live target before RebuildList compares against it;
    // afterwards no row is chosen.
    tWWWServerType *server = ListRecord(Row);
    std::erase_if(m_servers, [server](const auto &p) { return p.get() == server; });
    NewServer();
    RebuildList();
}

// --- Finish ----------------------------------------------------------------------------------

void TServerWizardController::ApplyGeoCitiesDetails()
{
    if (!BoxIsGeoCities())
        return;
    tWWWServerType &s = *m_edited;
    // Writes the texts into the GeoCities values even if no field change did so before, and keeps
    // Directory for the preset's folder. The address is built from those same texts.
    Store(s.Directory, BoxPreset()->Directory);
    Store(s.ExtendedA, m_text[fDirectory]);
    Store(s.ExtendedB, m_text[fURL]);
    Store(s.URL, BuildURL());
}

// The site address of a preset follows from the preset and the fields; a server on the
// common settings keeps the address the user typed once the advanced page was shown.
void TServerWizardController::SettlePresetDetails()
{
    if (BoxIsCommon()) {
        if (m_action == Action::Add && !m_advancedShown)
            Store(m_edited->URL, BuildURL());
    } else if (BoxIsGeoCities()) {
        ApplyGeoCitiesDetails();
    } else {
        Store(m_edited->URL, BuildURL());
    }
}

// Returns the first objection to the server's name, or an empty string when it can be stored.
// Names that differ only in case count as equal, so "Home" and "home" clash; the server itself is
// skipped by comparing addresses.
QString TServerWizardController::DescriptionProblem(const tWWWServerType &Server) const
{
    const QString &name = Server.Name;
    if (name.isEmpty())
        return LoadStr(StrId::WizDescriptionMissing);
    const bool badChar = std::any_of(name.begin(), name.end(), [](QChar c) {
        return c == u'\\' || c == u'/' || c.category() == QChar::Other_Control;
    });
    if (badChar)
        return LoadStr(StrId::WizBadNameChars).arg(name);
    for (const auto &other : m_servers)
        if (other.get() != &Server && other->Name.compare(name, Qt::CaseInsensitive) == 0)
            return LoadStr(StrId::WizDuplicateName).arg(name);
    // A server left out at start-up keeps its place in the store.
    if (KeptServerNames().contains(name, Qt::CaseInsensitive))
        return LoadStr(StrId::WizDuplicateName).arg(name);
    return QString();
}

bool TServerWizardController::ValidateCommandValues()
{
    for (const auto &s : m_servers) {
        if (s->Name.isEmpty())
            continue;  // not stored
        // A value other than 0 is the string id of the offending field's label. Both texts go into
        // one arg() call, so a "%1" inside the server's name is not taken for a placeholder.
        if (const int value = UnsendableValue(*s)) {
            m_ask.Warn(LoadStr(StrId::WizUnsendable).arg(LoadStr(value), s->Name));
            ShowDetailsOf(s.get());
            return false;
        }
    }
    return true;
}

// The server whose description cannot be stored is shown on the details page, so the user
// can mend it there.
void TServerWizardController::ShowDetailsOf(tWWWServerType *Server)
{
    // If the server is already open on the details or advanced page, its fields are left as typed
    // and only the page state is set.
    if (Server != m_edited || (m_page != Page::Details && m_page != Page::Advanced)) {
        if (Server != m_edited) {
            // Changed before LeaveISPPage runs: under Add that would replace the server's name
            // with its preset's name.
            m_action = Action::Modify;
            m_edited = Server;
            ShowMyDetails();
        }
        LeaveISPPage();
    }
    m_page = Page::Details;
    m_backEnabled = true;
    m_deleteVisible = m_lblModify = m_lblModDesc = m_lblDelete = m_lblDelDesc = false;
    ShowFinish();
    m_focusName = true;
}

bool TServerWizardController::ValidateDescriptions()
{
    // The edited server is checked first, so when two names clash it is the one reported and
    // shown, not the other server that the user did not touch.
    std::vector<tWWWServerType *> order;
    if (EditedIsListed())
        order.push_back(m_edited);
    for (const auto &s : m_servers)
        if (s.get() != m_edited)
            order.push_back(s.get());
    for (tWWWServerType *s : order) {
        const QString problem = DescriptionProblem(*s);
        if (!problem.isEmpty()) {
            m_ask.Warn(problem);
            ShowDetailsOf(s);
            return false;
        }
    }
    return true;
}

bool TServerWizardController::WriteServerInfo()
{
    // The old list is swapped out and kept until storing has succeeded. On failure it goes back
    // into the target, while m_servers and m_changed keep the user's edits, so Finish can be tried
    // again.
    TServerList previous;
    previous.swap(m_target);
    for (const auto &server : m_servers)
        m_target.push_back(CopyOf(*server));
    const TResult stored = m_store();
    if (!stored) {
        m_target.swap(previous);
        QString text = LoadStr(StrId::WizSaveFailed);
        if (!stored.Problem().isEmpty())
            text += QStringLiteral("\n\n") + stored.Problem();
        m_ask.Error(text);
        return false;
    }
    m_changed = false;
    return true;
}

TServerWizardController::Outcome TServerWizardController::Finish()
{
    const bool onDetails = m_page == Page::Details || m_page == Page::Advanced;
    // Settled before validation, which must see the final values. A server being modified is
    // settled only from the details or advanced page; from other pages its stored address stays.
    if (m_action == Action::Add || (onDetails && EditedIsListed()))
        SettlePresetDetails();
    if (m_action == Action::Add && !EditedIsListed()) {
        // Moving the owner does not move the record, so m_edited stays valid and now counts as
        // listed. If the wizard then stays open, a second Finish does not add the server again.
        m_servers.push_back(std::move(m_newServer));
        MarkChanged();
    }
    if (!m_changed)
        return Outcome::Close;
    // Descriptions come first, and each check that fails has already warned and opened the server
    // concerned.
    if (!ValidateDescriptions() || !ValidateCommandValues())
        return Outcome::Stay;
    switch (m_ask.AskSave()) {
    case SaveAnswer::Yes:
        return WriteServerInfo() ? Outcome::Close : Outcome::Stay;
    case SaveAnswer::No:
        // The edits lived only in the copies, so the target list is still as it was.
        return Outcome::Close;
    case SaveAnswer::Cancel:
        break;
    }
    return Outcome::Stay;
}
