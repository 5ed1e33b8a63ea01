// Messaging layer of a Unicode PST: store, folders, messages, attachments, named properties ([MS-PST] 2.4, 2.7).
#include "store/pst/PstStore.h"

#include "store/pst/EncodeAhead.h"
#include "store/pst/MessageForm.h"
#include "store/pst/NdbFormat.h"
#include "store/pst/PstPassword.h"

#include "store/StoreError.h"
#include "store/mapi/CompleteMessage.h"
#include "store/mapi/PropTags.h"
#include "store/mapi/Utf16.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace korvale::pst {

namespace {

// ---- table templates as Outlook writes them: tag@ib/cb/iBit ([MS-PST] 2.4.4.5 - 2.4.4.6, 2.4.5.2) ----
struct TemplateDef {
    uint32_t nid;
    uint16_t rgib[4];
    const char* columns;
};
constexpr TemplateDef kTemplates[] = {
    {kNidHierarchyTableTemplate,
     {52, 52, 53, 55},
     "0E300102@20/4/6 0E330014@24/8/7 0E340102@32/4/8 0E380003@36/4/9 3001001F@8/4/2 36020003@12/4/3 36030003@16/4/4 "
     "360A000B@52/1/5 3613001F@40/4/10 66350003@44/4/11 66360003@48/4/12 67F20003@0/4/0 67F30003@4/4/1"},
    {kNidContentsTableTemplate,
     {120, 120, 122, 126},
     "00170003@20/4/5 001A001F@12/4/3 00360003@60/4/15 0037001F@28/4/7 00390040@40/8/9 0042001F@24/4/6 "
     "0057000B@120/1/13 0058000B@121/1/14 0070001F@68/4/17 00710102@72/4/18 0E03001F@56/4/12 0E04001F@52/4/11 "
     "0E060040@32/8/8 0E070003@16/4/4 0E080003@48/4/10 0E170003@8/4/2 0E300102@92/4/22 0E330014@96/8/23 "
     "0E340102@104/4/24 0E380003@116/4/27 0E3C0102@112/4/26 0E3D0102@108/4/25 10970003@64/4/16 30080040@84/8/21 "
     "30130102@76/4/19 65C60003@80/4/20 67F20003@0/4/0 67F30003@4/4/1"},
    {kNidAssocContentsTableTemplate,
     {56, 56, 57, 59},
     "001A001F@12/4/3 0E070003@16/4/4 0E170003@8/4/2 3001001F@20/4/5 67F20003@0/4/0 67F30003@4/4/1 6800001F@44/4/11 "
     "6803000B@56/1/12 68051003@48/4/13 682F001F@52/4/14 70030003@24/4/6 70040102@28/4/7 70050102@32/4/8 "
     "7006001F@36/4/9 70070003@40/4/10"},
    {kNidSearchContentsTableTemplate,
     {72, 72, 75, 78},
     "00170003@28/4/7 001A001F@20/4/5 00360003@60/4/16 0037001F@36/4/9 0042001F@32/4/8 0057000B@72/1/14 "
     "0058000B@73/1/15 0E03001F@56/4/13 0E04001F@52/4/12 0E05001F@12/4/3 0E060040@40/8/10 0E070003@24/4/6 "
     "0E080003@48/4/11 0E170003@16/4/4 0E2A000B@74/1/17 30080040@64/8/18 67F10003@8/4/2 67F20003@0/4/0 67F30003@4/4/1"},
    {kNidRecipientTableTemplate,
     {48, 48, 50, 52},
     "0C150003@24/4/7 0E0F000B@48/1/2 0FF90102@32/4/9 0FFE0003@36/4/10 0FFF0102@16/4/5 3001001F@20/4/6 "
     "3002001F@8/4/3 3003001F@12/4/4 300B0102@28/4/8 39000003@40/4/11 39FF001F@44/4/13 3A40000B@49/1/12 "
     "67F20003@0/4/0 67F30003@4/4/1"},
    {kNidAttachmentTableTemplate,
     {24, 24, 24, 25},
     "0E200003@12/4/3 3704001F@20/4/5 37050003@16/4/4 370B0003@8/4/2 67F20003@0/4/0 67F30003@4/4/1"},
};

Table ParseTemplate(const TemplateDef& def)
{
    Table t;
    std::copy(def.rgib, def.rgib + 4, t.rgib);
    std::istringstream in(def.columns);
    std::string item;
    while (in >> item) {
        unsigned tag = 0, ib = 0, cb = 0, bit = 0;
        std::sscanf(item.c_str(), "%x@%u/%u/%u", &tag, &ib, &cb, &bit);
        t.columns.push_back({tag, uint16_t(ib), uint8_t(cb), uint8_t(bit)});
    }
    std::sort(t.columns.begin(), t.columns.end(), [](auto& a, auto& b) { return a.tag < b.tag; });
    return t;
}

constexpr uint32_t kTagRowVer = 0x67F30003;
constexpr uint16_t kIdDisplayName = 0x3001, kIdContentCount = 0x3602, kIdUnreadCount = 0x3603, kIdSubfolders = 0x360A,
                   kIdContainerClass = 0x3613;

// Whether a table has exactly these columns (by tag, in order).
bool SameTags(const std::vector<uint32_t>& tags, const Table& t)
{
    if (tags.size() != t.columns.size()) return false;
    for (size_t i = 0; i < tags.size(); ++i)
        if (tags[i] != t.columns[i].tag) return false;
    return true;
}

// Runs f, giving its failures the context; a failure that shows the file is damaged is kept in *damage.
template <class F>
auto Guard(const std::string& context, F&& f, std::string* damage = nullptr) -> decltype(f())
{
    try {
        return f();
    } catch (const StoreError& e) {
        if (damage && e.Kind() == StoreErrorKind::Corrupt && damage->empty()) *damage = e.what();
        throw e.WithContext(context);
    } catch (const std::bad_alloc&) {
        throw StoreError(StoreErrorKind::Internal, "out of memory").WithContext(context);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// creation and opening
// ---------------------------------------------------------------------------------------------
std::unique_ptr<PstMessageStore> PstMessageStore::Create(const std::string& path, const std::string& displayName,
                                                         const std::optional<std::string>& password)
{
    return Guard(path, [&] {
        // The new file is written under a name nobody can guess and gets its final name only once its first
        // commit is on disk, so a writer stopped while creating it never leaves a file under that name that is not
        // a PST. It stays open (and locked) across the rename, and the rename never replaces a file.
        const std::string partial = path + "." + platform::RandomToken() + ".partial";
        std::unique_ptr<PstMessageStore> s(new PstMessageStore());
        s->m_path = path;
        s->m_db = NodeDatabase::Create(partial);
        try {
            s->CreateNew(displayName, password);
            s->m_db->RenameFile(path);
        } catch (...) {
            s->m_db.reset();
            platform::RemovePstFile(partial);
            throw;
        }
        return s;
    });
}

std::unique_ptr<PstMessageStore> PstMessageStore::Open(const std::string& path,
                                                       const std::optional<std::string>& password)
{
    return Guard(path, [&] {
        std::unique_ptr<PstMessageStore> s(new PstMessageStore());
        s->m_path = path;
        s->m_db = NodeDatabase::Open(path, true);
        s->LoadExisting();
        // Nothing is written before the password is known to be right.
        s->CheckPassword(password);
        return s;
    });
}

void PstMessageStore::CheckPassword(const std::optional<std::string>& password) const
{
    auto it = m_storePc.find(kIdPstPassword);
    if (it == m_storePc.end() || it->second.type != PT_LONG || it->second.value.size() < 4) return;
    const uint32_t stored = Get32(it->second.value.data());
    if (stored == 0) return;
    if (!password)
        throw StoreError(StoreErrorKind::PasswordRequired,
                         "the PST is protected by a password; it opens only with that password");
    if (!PstPasswordMatches(stored, *password))
        throw StoreError(StoreErrorKind::WrongPassword, "the password given is not the PST's password");
}

PstMessageStore::~PstMessageStore() = default;

Bytes PstMessageStore::EntryId(uint32_t nid) const
{
    // PST EntryID ([MS-PST] 2.4.3.2): rgbFlags(4) = 0, uid = the store's record key, nid.
    const Bytes& key = m_storePc.at(0x0FF9).value;
    Bytes e(4 + key.size() + 4, 0);
    std::copy(key.begin(), key.end(), e.begin() + 4);
    Put32(e.data() + 4 + key.size(), nid);
    return e;
}

Table PstMessageStore::TemplateTable(uint32_t nid)
{
    auto it = m_templates.find(nid);
    if (it != m_templates.end()) return it->second;
    auto node = m_db->FindNode(nid);
    if (!node) ThrowCorrupt("table template node " + Hex(nid) + " is missing");
    Table t = ReadTc(*m_db, node->bidData, m_db->ReadSubnodes(node->bidSub));
    t.ClearRows();
    return m_templates[nid] = t;
}

void PstMessageStore::CreateNew(const std::string& displayName, const std::optional<std::string>& password)
{
    NodeDatabase& db = *m_db;
    auto putPc = [&](uint32_t nid, const RawPropMap& pc, uint32_t parent) {
        SubnodeNids nids;
        SubnodeInfo n = WriteLtp(BuildPc(db, pc, nids));
        db.PutNode({nid, n.bidData, n.bidSub, parent});
    };
    auto putTc = [&](uint32_t nid, const Table& t) {
        SubnodeNids nids;
        SubnodeInfo n = WriteLtp(BuildTc(db, t, nids));
        db.PutNode({nid, n.bidData, n.bidSub, 0});
    };
    for (const auto& def : kTemplates) {
        m_templates[def.nid] = ParseTemplate(def);
        putTc(def.nid, m_templates[def.nid]);
    }
    MakeFormContext();
    m_storePc[0x0FF9] = RawBin(RandomBytes(16));
    m_storePc[kIdDisplayName] = RawStr(displayName);
    m_storePc[0x35E0] = RawBin(EntryId(kNidIpmSubtree));
    m_storePc[0x35E3] = RawBin(EntryId(kNidDeletedItems));
    m_storePc[0x35E6] = RawBin(EntryId(kNidCommonViews));
    m_storePc[0x35E7] = RawBin(EntryId(kNidSearchRoot));
    m_storePc[0x35DF] = RawI4(0xC9);        // PidTagValidFolderMask: subtree, wastebasket, common views, finder
    m_storePc[0x6633] = RawBool(true);      // PidTagPstLrNoRestrictions
    m_storePc[0x66FA] = RawI4(0x000E0011);  // PidTagLatestPstEnsure
    // PidTagPstPassword: 0 for none
    m_storePc[kIdPstPassword] = RawI4(password && !password->empty() ? int32_t(PstPasswordCrc(*password)) : 0);
    putPc(kNidMessageStore, m_storePc, 0);

    // A fresh map already names one string property so that every stream is non-empty, as in Outlook's files.
    const RawPropMap names = m_context->WithNames([](NameToIdMap& map) {
        map.Add(NamedProp::ByName(kPsInternetHeaders, "content-class"));
        map.ClearDirty();
        return map.Serialize();
    });
    putPc(kNidNameToIdMap, names, 0);

    // Search objects ([MS-PST] 2.4.8): empty queue, activity list naming the spam search folder.
    db.PutNode({kNidSearchManagementQueue, 0, 0, 0});
    Bytes sal;
    Append32(sal, kNidSpamSearchFolder);
    db.PutNode({kNidSearchActivityList, db.WriteData(sal.data(), sal.size()), 0, 0});
    db.PutNode({kNidSearchDomainObject, 0, 0, 0});
    RawPropMap spam{{kIdDisplayName, RawStr("SPAM Search Folder 2")},
                    {kIdContentCount, RawI4(0)},
                    {kIdUnreadCount, RawI4(0)},
                    {kIdSubfolders, RawBool(false)}};
    putPc(kNidSpamSearchFolder, spam, kNidRootFolder);
    db.PutNode({(kNidSpamSearchFolder & ~0x1Fu) | kNidSearchUpdateQueue, 0, 0, 0});
    putPc((kNidSpamSearchFolder & ~0x1Fu) | kNidSearchCriteria, RawPropMap{{0x660B, RawI4(0)}}, 0);
    putTc((kNidSpamSearchFolder & ~0x1Fu) | kNidSearchContentsTable, TemplateTable(kNidSearchContentsTableTemplate));

    NewFolder(kNidRootFolder, kNidRootFolder, "", "", true);
    NewFolder(kNidIpmSubtree, kNidRootFolder, "Top of Outlook data file", "", true);
    NewFolder(kNidSearchRoot, kNidRootFolder, "Search Root", "", false);
    FolderState& root = m_folders.at(kNidRootFolder);
    TableRow spamRow = RowOfProps(root.ht.columns, kNidSpamSearchFolder, spam, m_db->Unique());
    root.ht.rows.push_back(spamRow);
    NewFolder(kNidCommonViews, kNidRootFolder, "IPM_COMMON_VIEWS", "", false);
    NewFolder(kNidDeletedItems, kNidIpmSubtree, "Deleted Items", "", false);
    for (uint8_t t : {kNidNormalFolder, kNidHierarchyTable, kNidContentsTable, kNidAssocContentsTable})
        db.ReserveNidIndex(t, kNidCommonViews >> 5);
    Flush();
}

void PstMessageStore::LoadExisting()
{
    NodeDatabase& db = *m_db;
    for (uint32_t nid : {kNidMessageStore, kNidNameToIdMap, kNidRootFolder, kNidHierarchyTableTemplate,
                         kNidContentsTableTemplate, kNidAssocContentsTableTemplate})
        if (!db.FindNode(nid)) ThrowCorrupt("mandatory node " + Hex(nid) + " is missing");
    auto store = *db.FindNode(kNidMessageStore);
    m_storePc = ReadPc(db, store.bidData, db.ReadSubnodes(store.bidSub));
    auto key = m_storePc.find(0x0FF9);
    if (key == m_storePc.end() || key->second.value.size() != 16)
        ThrowCorrupt("message store has no 16-byte record key");
    auto subtree = m_storePc.find(0x35E0);
    if (subtree != m_storePc.end() && subtree->second.value.size() >= 24)
        m_ipmSubtree = Get32(subtree->second.value.data() + 20);
    auto names = *db.FindNode(kNidNameToIdMap);
    const RawPropMap map = ReadPc(db, names.bidData, db.ReadSubnodes(names.bidSub));
    MakeFormContext();
    m_context->WithNames([&](NameToIdMap& n) { n.Load(map); });
}

void PstMessageStore::MakeFormContext()
{
    // A template that cannot be read fails the messages that need it, not the opening of the file.
    auto readTemplate = [&](uint32_t nid) {
        FormContext::Template t;
        try {
            t.table = TemplateTable(nid);
        } catch (const StoreError& e) {
            t.error = e.what();
        }
        return t;
    };
    m_context = std::make_shared<FormContext>(m_db->CryptMethod(), readTemplate(kNidRecipientTableTemplate),
                                              readTemplate(kNidAttachmentTableTemplate),
                                              TemplateTable(kNidContentsTableTemplate).columns);
    m_context->SetUnique(m_db->Unique());
}

// ---------------------------------------------------------------------------------------------
// folders
// ---------------------------------------------------------------------------------------------
PstMessageStore::FolderState& PstMessageStore::NewFolder(uint32_t nid, uint32_t parent, const std::string& name,
                                                         const std::string& cls, bool subfolders)
{
    FolderState f;
    f.nid = nid;
    f.parent = parent;
    f.pc[kIdDisplayName] = RawStr(name);
    f.pc[kIdContentCount] = RawI4(0);
    f.pc[kIdUnreadCount] = RawI4(0);
    f.pc[kIdSubfolders] = RawBool(subfolders);
    if (!cls.empty()) f.pc[kIdContainerClass] = RawStr(cls);
    f.ht = TemplateTable(kNidHierarchyTableTemplate);
    f.ct = TemplateTable(kNidContentsTableTemplate);
    f.fai = TemplateTable(kNidAssocContentsTableTemplate);
    f.dirty = true;
    FolderState& stored = m_folders[nid] = std::move(f);
    RefreshParentRow(stored);
    if (nid != parent) {
        FolderState& p = LoadFolder(parent);
        if (p.childrenIndexed) p.childByName.emplace(AsciiUpper(name), nid);
    }
    return stored;
}

PstMessageStore::FolderState& PstMessageStore::LoadFolder(uint32_t nid)
{
    auto it = m_folders.find(nid);
    if (it != m_folders.end()) return it->second;
    if (NidTypeOf(nid) != kNidNormalFolder)
        throw StoreError(StoreErrorKind::InvalidArgument, "node " + Hex(nid) + " is not a normal folder");
    auto node = m_db->FindNode(nid);
    if (!node) throw StoreError(StoreErrorKind::NotFound, "folder " + Hex(nid) + " does not exist");
    FolderState f;
    f.nid = nid;
    f.parent = node->nidParent;
    f.pc = ReadPc(*m_db, node->bidData, m_db->ReadSubnodes(node->bidSub));
    auto table = [&](uint8_t type) {
        auto t = m_db->FindNode((nid & ~0x1Fu) | type);
        if (!t) ThrowCorrupt("folder " + Hex(nid) + " has no table of type " + Hex(type));
        return ReadTc(*m_db, t->bidData, m_db->ReadSubnodes(t->bidSub));
    };
    f.ht = table(kNidHierarchyTable);
    f.ct = table(kNidContentsTable);
    f.fai = table(kNidAssocContentsTable);
    return m_folders[nid] = std::move(f);
}

void PstMessageStore::RefreshParentRow(FolderState& f)
{
    if (f.nid == f.parent) return;  // the root folder is its own parent
    FolderState& parent = LoadFolder(f.parent);
    TableRow row = RowOfProps(parent.ht.columns, f.nid, f.pc, m_db->Unique());
    if (TableRow* existing = parent.ht.EditRow(f.nid))
        *existing = std::move(row);
    else
        parent.ht.rows.push_back(std::move(row));
    parent.pc[kIdSubfolders] = RawBool(true);
    parent.dirty = true;
    if (parent.nid != parent.parent) {
        FolderState& grand = LoadFolder(parent.parent);
        if (TableRow* r = grand.ht.EditRow(parent.nid)) {
            *r = RowOfProps(grand.ht.columns, parent.nid, parent.pc, m_db->Unique());
            grand.dirty = true;
        }
    }
}

SubnodeInfo PstMessageStore::WriteLtp(const LtpImage& image)
{
    SubnodeInfo n;
    n.bidData = m_db->WriteDataBlocks(image.heapBlocks);
    n.bidSub = m_db->WriteSubnodes(image.subnodes);
    for (const auto& b : image.heapBlocks) m_written += b.size();
    return n;
}

void PstMessageStore::WriteFolder(FolderState& f)
{
    SubnodeNids nids;
    SubnodeInfo pc = WriteLtp(BuildPc(*m_db, f.pc, nids));
    m_db->PutNode({f.nid, pc.bidData, pc.bidSub, f.parent});
    const std::pair<uint8_t, Table*> tables[] = {
        {kNidHierarchyTable, &f.ht}, {kNidContentsTable, &f.ct}, {kNidAssocContentsTable, &f.fai}};
    for (auto& [type, table] : tables) {
        const uint32_t nid = (f.nid & ~0x1Fu) | type;
        const std::optional<NodeInfo> node = m_db->FindNode(nid);
        const std::optional<size_t> stored = table->StoredRows();
        if (node && stored && *stored == table->rows.size()) continue;  // the stored table is this one
        // A table that only gained rows gets them appended; any other change writes it whole.
        const uint64_t bytesBefore = m_db->BlockBytesWritten();
        if (node)
            if (auto revised = AppendTcRows(*m_db, SubnodeInfo{node->bidData, node->bidSub}, *table)) {
                m_db->PutRevisedNode({nid, revised->bidData, revised->bidSub, node->nidParent});
                m_written += m_db->BlockBytesWritten() - bytesBefore;
                table->MarkStored();
                continue;
            }
        SubnodeNids tn;
        SubnodeInfo t = WriteLtp(BuildTc(*m_db, *table, tn));
        m_db->PutNode({nid, t.bidData, t.bidSub, 0});
        table->MarkStored();
    }
    f.dirty = false;
}

std::string PstMessageStore::Name() const
{
    auto it = m_storePc.find(kIdDisplayName);
    return it == m_storePc.end() ? std::string() : Utf16LeToUtf8(it->second.value.data(), it->second.value.size());
}

FolderId PstMessageStore::RootFolder() { return m_ipmSubtree; }

std::vector<FolderInfo> PstMessageStore::Subfolders(FolderId parent)
{
    return Guard(
        m_path + ": list subfolders",
        [&] {
            std::vector<FolderInfo> out;
            // Folders live in a node-based map: loading a child for its name leaves this folder's rows where they are.
            for (const TableRow& r : LoadFolder(uint32_t(parent)).ht.rows)
                if (NidTypeOf(r.rowId) == kNidNormalFolder) out.push_back(ChildInfo(r));
            return out;
        },
        &m_damage);
}

std::string PstMessageStore::ChildName(const TableRow& row)
{
    if (auto name = row.cells.find(0x3001001F); name != row.cells.end())
        return Utf16LeToUtf8(name->second.data(), name->second.size());
    // A hierarchy table without the name column (not one Outlook writes): the child's own property.
    const RawPropMap& pc = LoadFolder(row.rowId).pc;
    auto n = pc.find(kIdDisplayName);
    return n == pc.end() ? std::string() : Utf16LeToUtf8(n->second.value.data(), n->second.value.size());
}

FolderInfo PstMessageStore::ChildInfo(const TableRow& row)
{
    FolderInfo info;
    info.id = row.rowId;
    info.name = ChildName(row);
    if (auto cls = row.cells.find(0x3613001F); cls != row.cells.end())
        info.containerClass = Utf16LeToUtf8(cls->second.data(), cls->second.size());
    return info;
}

std::optional<FolderInfo> PstMessageStore::FindSubfolder(FolderId parent, const std::string& name)
{
    return Guard(
        m_path + ": find subfolder '" + name + "'",
        [&]() -> std::optional<FolderInfo> {
            FolderState& f = LoadFolder(uint32_t(parent));
            if (!f.childrenIndexed) {
                // Built once per folder from its hierarchy table; the first of two children with the same name wins, as
                // in a walk of the table.
                f.childByName.clear();
                for (const TableRow& r : f.ht.rows)
                    if (NidTypeOf(r.rowId) == kNidNormalFolder)
                        f.childByName.emplace(AsciiUpper(ChildName(r)), r.rowId);
                f.childrenIndexed = true;
            }
            auto it = f.childByName.find(AsciiUpper(name));
            if (it == f.childByName.end()) return std::nullopt;
            const TableRow* row = f.ht.FindRow(it->second);
            if (!row) return std::nullopt;
            return ChildInfo(*row);
        },
        &m_damage);
}

FolderId PstMessageStore::AddSubfolder(FolderId parent, const std::string& name, const std::string& containerClass)
{
    if (name.empty()) throw StoreError(StoreErrorKind::InvalidArgument, "a folder name must not be empty");
    return Guard(
        m_path + ": add folder '" + name + "'",
        [&] {
            LoadFolder(uint32_t(parent));
            uint32_t nid = m_db->AllocateNid(kNidNormalFolder);
            for (uint8_t t : {kNidHierarchyTable, kNidContentsTable, kNidAssocContentsTable})
                m_db->ReserveNidIndex(t, nid >> 5);
            NewFolder(nid, uint32_t(parent), name, containerClass, false);
            return FolderId(nid);
        },
        &m_damage);
}

// ---------------------------------------------------------------------------------------------
// messages
// ---------------------------------------------------------------------------------------------
ItemId PstMessageStore::AddMessage(FolderId folder, const Message& message)
{
    ItemId id = Guard(
        m_path + ": add message",
        [&] {
            FolderState& f = LoadFolder(uint32_t(folder));
            m_db->BeginUndo();
            try {
                // A form laid out ahead is written as it is when it was made for this store and a contents table of
                // these columns; anything else is laid out here.
                auto* form = dynamic_cast<MessageForm*>(message.storeForm.get());
                std::unique_ptr<MessageForm> own;
                if (!form || form->context != m_context || form->rowTaken || !SameTags(form->rowColumns, f.ct)) {
                    FormOptions options;
                    options.allocateNid = [&] { return m_db->AllocateNid(kNidNormalMessage); };
                    options.streamFiles = true;
                    own = MakeMessageForm(message, m_context, f.ct.columns, options);
                    form = own.get();
                }
                const SubnodeInfo node = WriteNodeForm(*m_db, form->node, form->rowVersion, m_db->Unique());
                uint32_t nid = m_db->AllocateNid(kNidNormalMessage);
                m_db->PutNode({nid, node.bidData, node.bidSub, f.nid});
                m_db->EndUndo(true);
                if (!own) ++m_messagesAsPrepared;
                m_written += form->written;
                TableRow row = std::move(form->contentsRow);
                form->rowTaken = true;
                row.rowId = nid;
                if (f.ct.Column(kTagRowVer)) row.cells.SetU32(kTagRowVer, m_db->Unique());
                f.ct.rows.push_back(std::move(row));
                AddToI4(f.pc, kIdContentCount, 1);
                if (!(form->flags & kMsgFlagRead)) AddToI4(f.pc, kIdUnreadCount, 1);
                f.dirty = true;
                RefreshParentRow(f);
                return ItemId(nid);
            } catch (...) {
                m_db->EndUndo(false);
                throw;
            }
        },
        &m_damage);
    ++m_itemsSinceCommit;
    ++m_messagesAdded;
    if (CommitDue()) Flush();
    return id;
}

bool PstMessageStore::CommitDue() const
{
    const uint64_t bytes = m_written - m_writtenAtCommit;
    const bool due =
        (m_policy.items && m_itemsSinceCommit >= m_policy.items) || (m_policy.bytes && bytes >= m_policy.bytes);
    if (!due) return false;
    // A commit writes the rows the folders' tables gained since the last one, or a whole table that changed
    // otherwise. Waiting until at least as many bytes of items as the commit writes are in keeps commits below
    // half of all writing, so a folder of any size is written in linear time.
    uint64_t rewrite = 0;
    for (const auto& [nid, f] : m_folders)
        if (f.dirty)
            for (const Table* t : {&f.ht, &f.ct, &f.fai}) {
                const size_t rows = t->rows.size() - std::min(t->rows.size(), t->StoredRows().value_or(0));
                rewrite += rows * (t->rgib[3] + 32u);
            }
    return bytes >= rewrite;
}

void PstMessageStore::DeleteItem(ItemId item)
{
    Guard(
        m_path + ": delete item",
        [&] {
            uint32_t nid = uint32_t(item);
            auto node = m_db->FindNode(nid);
            if (!node || (NidTypeOf(nid) != kNidNormalMessage && NidTypeOf(nid) != kNidAssocMessage))
                throw StoreError(StoreErrorKind::NotFound, "item " + Hex(nid) + " does not exist");
            FolderState& f = LoadFolder(node->nidParent);
            Table& t = NidTypeOf(nid) == kNidAssocMessage ? f.fai : f.ct;
            bool unread = false;
            if (const TableRow* row = t.FindRow(nid)) {
                auto flags = row->cells.find(0x0E070003);
                unread = flags != row->cells.end() && flags->second.size() >= 4 &&
                         !(Get32(flags->second.data()) & kMsgFlagRead);
                t.EraseRow(nid);
            }
            m_db->DeleteNode(nid);
            if (&t == &f.ct) {
                f.pc[kIdContentCount] = RawI4(std::max(0, RawI4Of(f.pc, kIdContentCount) - 1));
                if (unread) f.pc[kIdUnreadCount] = RawI4(std::max(0, RawI4Of(f.pc, kIdUnreadCount) - 1));
            }
            f.dirty = true;
            RefreshParentRow(f);
        },
        &m_damage);
}

std::optional<uint16_t> PstMessageStore::NamedPropId(const NamedProp& prop, bool create)
{
    if (!create) return m_context->WithNames([&](NameToIdMap& names) { return names.Find(prop); });
    return Guard(
        m_path + ": named property", [&] { return std::optional<uint16_t>(m_context->NamedId(prop)); }, &m_damage);
}

namespace {
class PstPreparer final : public MessagePreparer {
public:
    explicit PstPreparer(std::shared_ptr<FormContext> context) : m_context(std::move(context)) {}
    void Prepare(Message& message) const override
    {
        // Data encoded ahead serves only a permutatively encoded file; another would decode it again.
        if (m_context->CryptMethod() == kCryptPermute) EncodeAttachmentsAhead(message);
        CompleteMessage(message, FileTime::Now());
        message.storeForm = MakeMessageForm(message, m_context, m_context->ContentsColumns());
    }

private:
    std::shared_ptr<FormContext> m_context;
};
}  // namespace

std::shared_ptr<const MessagePreparer> PstMessageStore::Preparer() { return std::make_shared<PstPreparer>(m_context); }

std::optional<NamedProp> PstMessageStore::NamedPropFromId(uint16_t id)
{
    return m_context->WithNames([&](NameToIdMap& names) { return names.FromId(id); });
}

void PstMessageStore::Flush()
{
    if (!m_db) return;
    // A store that met damage in its file commits nothing more: the file keeps the state of its last commit.
    if (!m_damage.empty())
        throw StoreError(StoreErrorKind::Corrupt,
                         m_path + ": the PST is damaged, so nothing more is written to it (" + m_damage + ")");
    Guard(m_path + ": flush", [&] {
        // Threads that lay messages out ahead may add names meanwhile; the next commit writes those.
        const std::optional<RawPropMap> names = m_context->WithNames([](NameToIdMap& map) {
            std::optional<RawPropMap> pc;
            if (map.Dirty()) pc = map.Serialize();
            map.ClearDirty();
            return pc;
        });
        if (names) {
            SubnodeNids nids;
            SubnodeInfo n = WriteLtp(BuildPc(*m_db, *names, nids));
            m_db->PutNode({kNidNameToIdMap, n.bidData, n.bidSub, 0});
        }
        std::vector<uint32_t> written;
        for (auto& [nid, f] : m_folders) {
            if (!f.dirty) continue;
            WriteFolder(f);
            written.push_back(nid);
        }
        m_db->Flush();
        m_context->SetUnique(m_db->Unique());
        // The folders written since the last commit stay cached (the next items most likely go there); the others
        // are read back on demand, so cached tables never grow with the size of the store.
        std::erase_if(m_folders, [&](const auto& kv) {
            return std::find(written.begin(), written.end(), kv.first) == written.end();
        });
        m_itemsSinceCommit = 0;
        m_writtenAtCommit = m_written;
        m_messagesAtCommit = m_messagesAdded;
    });
}

void PstMessageStore::Close()
{
    try {
        Flush();
    } catch (...) {
        m_db.reset();  // the file is released (and unlocked) either way
        m_folders.clear();
        throw;
    }
    m_db.reset();
    m_folders.clear();
}

}  // namespace korvale::pst

namespace korvale {

namespace {
// The store keeps paths as UTF-8 text (path.string() is the ANSI code page on Windows).
std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
}  // namespace

std::unique_ptr<StoreBackend> OpenPstBackend(const std::filesystem::path& path, bool create,
                                             const std::string& displayName, const PstOpenOptions& options)
{
    if (create) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
            throw StoreError(StoreErrorKind::InvalidArgument, "'" + Utf8(path) + "' already exists");
        return pst::PstMessageStore::Create(Utf8(path), displayName, options.password);
    }
    return pst::PstMessageStore::Open(Utf8(path), options.password);
}

PstFileProbe ProbePstFile(const std::filesystem::path& path)
{
    using namespace pst;
    PstFileProbe probe;
    std::array<uint8_t, hdr::kSize> h{};
    size_t got = 0;
    try {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(
            platform::OpenPstFile(Utf8(path), platform::PstOpenMode::Read), std::fclose);
        got = std::fread(h.data(), 1, h.size(), f.get());
    } catch (const StoreError& e) {
        probe.problem = e.what();
        return probe;
    }
    const Header header = DecodeHeader(h.data());
    if (got < hdr::kSize || header.magic != hdr::kMagic) {
        probe.problem = "'" + Utf8(path) + "' is not a PST file";
        return probe;
    }
    auto problem = CheckHeader(header, h.data());
    if (header.magicClient != hdr::kMagicClient || (!IsAnsiVersion(header.ver) && header.ver < hdr::kVerUnicode)) {
        probe.problem = "'" + Utf8(path) + "': " + problem->what;
        return probe;
    }
    if (IsAnsiVersion(header.ver)) {
        probe.format = PstFileFormat::Ansi;
        probe.problem =
            "'" + Utf8(path) + "' is an ANSI PST file (Outlook 97-2002); only Unicode PST files can be opened";
        return probe;
    }
    probe.format = PstFileFormat::Unicode;
    try {
        auto db = NodeDatabase::Open(Utf8(path), false);
        auto store = db->FindNode(kNidMessageStore);
        if (!store) ThrowCorrupt("the message store node is missing");
        RawPropMap pc = ReadPc(*db, store->bidData, db->ReadSubnodes(store->bidSub));
        auto it = pc.find(kIdPstPassword);
        probe.passwordSet = it != pc.end() && it->second.type == PT_LONG && it->second.value.size() >= 4 &&
                            Get32(it->second.value.data()) != 0;
    } catch (const StoreError& e) {
        probe.problem = Utf8(path) + ": " + e.what();
    } catch (const std::bad_alloc&) {
        probe.problem = Utf8(path) + ": out of memory";
    }
    return probe;
}

}  // namespace korvale
