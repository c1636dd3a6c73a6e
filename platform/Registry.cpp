// The in-process registry tree.
#include "platform/Registry.h"

#include "platform/Ascii.h"
#include "platform/Kernel.h"
#include "platform/KernelObjects.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

using namespace platform::detail;

namespace {

using platform::ascii::Upper;

// Splits on backslashes and drops empty parts, so leading, trailing and doubled separators are
// ignored: `\A\\B\` gives A and B. An empty path gives no parts, and Walk and CreatePath then
// return the node they start from.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\') {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// The name is kept as it was last written so that enumeration shows its spelling, while the map
// that holds the value is keyed by its upper-case form.
struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// A watch fires at most once: Notify, MarkDeleted and RegCloseKey each remove it as they signal
// it, so a caller must arm it again.
struct Watch {
    std::uintptr_t key;  // the handle value that armed it
    bool subtree;
    DWORD filter;
    HANDLE event;
};

// Parents own children through shared_ptr; parent is a plain back pointer. An open handle keeps
// its node alive after deletion, and there deleted is true and parent is null.
struct Node {
    std::string name;
    Node* parent = nullptr;
    bool deleted = false;
    std::map<std::string, std::shared_ptr<Node>> children;  // by upper-case name: the enumeration order
    std::map<std::string, Value> values;                    // by upper-case name
    std::vector<Watch> watches;
};
using NodePtr = std::shared_ptr<Node>;

// One mutex guards the whole tree and the handle map. HKEY_LOCAL_MACHINE is never in keys; FindKey
// maps it to root.
struct Tree {
    std::mutex mutex;
    NodePtr root = std::make_shared<Node>();
    std::unordered_map<std::uintptr_t, NodePtr> keys;  // open handles
};

// The tree is never deleted, so calls made while other statics are being destroyed still find it.
Tree& GetTree() {
    static auto* tree = new Tree;
    return *tree;
}

const std::uintptr_t kLocalMachine = reinterpret_cast<std::uintptr_t>(HKEY_LOCAL_MACHINE);

// Only failures are recorded as the thread's last error; success leaves it untouched.
LONG Result(LONG code) {
    if (code != ERROR_SUCCESS) SetLastError(static_cast<DWORD>(code));
    return code;
}

// Called after the tree lock is released, so no event is set while it is held. Handles that no
// longer name an Event are skipped.
void SetEvents(const std::vector<HANDLE>& events) {
    for (HANDLE h : events)
        if (auto event = FindHandleAs<Event>(h)) event->Set();
}

// Tree lock held. Takes the watches on `node` (any) and its ancestors (subtree ones)
// that match `filter`; their events go to `fired`.
void Notify(Node* node, DWORD filter, std::vector<HANDLE>& fired) {
    // self is true only for the starting node, so a watch on an ancestor fires only if it covers
    // the subtree. Example: with a non-subtree watch on A, creating A\B\C notifies A for B (fires)
    // and B for C (A is then an ancestor, so it does not fire).
    bool self = true;
    for (Node* n = node; n != nullptr; n = n->parent, self = false) {
        std::erase_if(n->watches, [&](const Watch& w) {
            if ((w.filter & filter) == 0 || (!self && !w.subtree)) return false;
            fired.push_back(w.event);
            return true;
        });
    }
}

// Tree lock held. Marks a removed subtree deleted, firing every watch on it.
void MarkDeleted(Node* node, std::vector<HANDLE>& fired) {
    // Every watch on a removed key fires whatever its filter. Parent is cleared because that
    // pointer could outlive the parent.
    node->deleted = true;
    for (const auto& w : node->watches) fired.push_back(w.event);
    node->watches.clear();
    for (auto& [_, child] : node->children) MarkDeleted(child.get(), fired);
    node->parent = nullptr;
}

// Tree lock held.
NodePtr FindKey(HKEY key) {
    auto& tree = GetTree();
    const auto value = reinterpret_cast<std::uintptr_t>(key);
    // HKEY_LOCAL_MACHINE resolves without being opened, and RegCloseKey treats it as already
    // closed.
    if (value == kLocalMachine) return tree.root;
    auto it = tree.keys.find(value);
    return it == tree.keys.end() ? nullptr : it->second;
}

// Tree lock held. nullptr when a part is missing.
NodePtr Walk(NodePtr node, const std::string& path) {
    for (const auto& part : SplitPath(path)) {
        // Names compare through their upper-case form, so lookups ignore case.
        auto it = node->children.find(Upper(part));
        if (it == node->children.end()) return nullptr;
        node = it->second;
    }
    return node;
}

// Tree lock held. Creates missing keys, noting the name changes.
NodePtr CreatePath(const std::string& path, std::vector<HANDLE>& fired) {
    NodePtr node = GetTree().root;
    for (const auto& part : SplitPath(path)) {
        // operator[] inserts an empty slot that the null check then fills. Only keys made here
        // notify their parent, with REG_NOTIFY_CHANGE_NAME. An existing key along the path
        // notifies nothing.
        auto& slot = node->children[Upper(part)];
        if (!slot) {
            slot = std::make_shared<Node>();
            slot->name = part;
            slot->parent = node.get();
            Notify(node.get(), REG_NOTIFY_CHANGE_NAME, fired);
        }
        node = slot;
    }
    return node;
}

}  // namespace

// Options and access rights are ignored. Each success gets a fresh handle value, even for a node
// already open, and a null subKey opens the base key itself again. *result is nulled first, so
// every failure leaves it null.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (result == nullptr) return Result(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    auto& tree = GetTree();
    std::lock_guard lock(tree.mutex);
    NodePtr base = FindKey(key);
    if (!base) return Result(ERROR_INVALID_HANDLE);
    if (base->deleted) return Result(ERROR_KEY_DELETED);
    NodePtr node = Walk(base, subKey ? subKey : "");
    if (!node) return Result(ERROR_FILE_NOT_FOUND);
    const std::uintptr_t value = NewHandleValue();
    tree.keys.emplace(value, node);
    *result = reinterpret_cast<HKEY>(value);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    const auto value = reinterpret_cast<std::uintptr_t>(key);
    if (value == kLocalMachine) return ERROR_SUCCESS;
    std::vector<HANDLE> fired;
    {
        auto& tree = GetTree();
        std::lock_guard lock(tree.mutex);
        auto it = tree.keys.find(value);
        if (it == tree.keys.end()) return Result(ERROR_INVALID_HANDLE);
        // Closing the handle ends its watches, signalling them as Windows does.
        std::erase_if(it->second->watches, [&](const Watch& w) {
            if (w.key != value) return false;
            fired.push_back(w.event);
            return true;
        });
        tree.keys.erase(it);
    }
    SetEvents(fired);
    return ERROR_SUCCESS;
}

// No classes, security descriptors or write times are kept, so those outputs are zero. Lengths are
// byte counts without terminators, and maxValueLen measures stored data.
LONG RegQueryInfoKeyA(HKEY key, LPSTR className, LPDWORD classNameSize, LPDWORD, LPDWORD subKeys,
                      LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                      LPDWORD maxValueLen, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime) {
    auto& tree = GetTree();
    std::lock_guard lock(tree.mutex);
    NodePtr node = FindKey(key);
    if (!node) return Result(ERROR_INVALID_HANDLE);
    if (node->deleted) return Result(ERROR_KEY_DELETED);
    if (className != nullptr) {
        // A class buffer needs room for at least the terminator.
        if (classNameSize == nullptr || *classNameSize == 0) return Result(ERROR_INVALID_PARAMETER);
        className[0] = '\0';
    }
    if (classNameSize != nullptr) *classNameSize = 0;
    if (subKeys != nullptr) *subKeys = static_cast<DWORD>(node->children.size());
    if (maxSubKeyLen != nullptr) {
        std::size_t longest = 0;
        for (const auto& [_, child] : node->children) longest = std::max(longest, child->name.size());
        *maxSubKeyLen = static_cast<DWORD>(longest);
    }
    if (maxClassLen != nullptr) *maxClassLen = 0;
    if (values != nullptr) *values = static_cast<DWORD>(node->values.size());
    std::size_t longestName = 0, longestData = 0;
    for (const auto& [_, v] : node->values) {
        longestName = std::max(longestName, v.name.size());
        longestData = std::max(longestData, v.data.size());
    }
    if (maxValueNameLen != nullptr) *maxValueNameLen = static_cast<DWORD>(longestName);
    if (maxValueLen != nullptr) *maxValueLen = static_cast<DWORD>(longestData);
    if (securityDescriptorSize != nullptr) *securityDescriptorSize = 0;
    if (lastWriteTime != nullptr) *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

// index counts through children in the order of their upper-case names. Creating or deleting a key
// between calls shifts later indexes. *nameSize is the buffer size on entry and the name length
// without its terminator on success: "Run" needs 4, and with 3 the call returns ERROR_MORE_DATA
// with *nameSize unchanged.
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR className,
                   LPDWORD classNameSize, PFILETIME lastWriteTime) {
    if (name == nullptr || nameSize == nullptr) return Result(ERROR_INVALID_PARAMETER);
    auto& tree = GetTree();
    std::lock_guard lock(tree.mutex);
    NodePtr node = FindKey(key);
    if (!node) return Result(ERROR_INVALID_HANDLE);
    if (node->deleted) return Result(ERROR_KEY_DELETED);
    if (index >= node->children.size()) return Result(ERROR_NO_MORE_ITEMS);
    // std::next on a map walks index steps, so a full enumeration takes quadratic time.
    const std::string& childName = std::next(node->children.begin(), index)->second->name;
    if (childName.size() + 1 > *nameSize) return Result(ERROR_MORE_DATA);
    std::memcpy(name, childName.c_str(), childName.size() + 1);
    *nameSize = static_cast<DWORD>(childName.size());
    if (className != nullptr && classNameSize != nullptr && *classNameSize > 0) className[0] = '\0';
    if (classNameSize != nullptr) *classNameSize = 0;
    if (lastWriteTime != nullptr) *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

// A null name means the unnamed value "". With dataSize null only the type is returned, and with
// data null only the size. A short buffer gets the needed size and ERROR_MORE_DATA, with nothing
// copied.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    if (data != nullptr && dataSize == nullptr) return Result(ERROR_INVALID_PARAMETER);
    auto& tree = GetTree();
    std::lock_guard lock(tree.mutex);
    NodePtr node = FindKey(key);
    if (!node) return Result(ERROR_INVALID_HANDLE);
    if (node->deleted) return Result(ERROR_KEY_DELETED);
    auto it = node->values.find(Upper(valueName ? valueName : ""));
    if (it == node->values.end()) return Result(ERROR_FILE_NOT_FOUND);
    const Value& v = it->second;
    if (type != nullptr) *type = v.type;
    if (dataSize == nullptr) return ERROR_SUCCESS;
    const auto size = static_cast<DWORD>(v.data.size());
    if (data != nullptr) {
        if (size > *dataSize) {
            *dataSize = size;
            return Result(ERROR_MORE_DATA);
        }
        std::memcpy(data, v.data.data(), size);
    }
    *dataSize = size;
    return ERROR_SUCCESS;
}

// A test-injected failure is reported before any argument check, using the thread's last error as
// its code.
LONG RegNotifyChangeKeyValue(HKEY key, BOOL watchSubtree, DWORD notifyFilter, HANDLE event, BOOL asynchronous) {
    if (platform::TakeInjectedFailure(platform::Fault::RegNotifyChangeKeyValue))
        return static_cast<LONG>(GetLastError());
    // Only asynchronous, event-signalled notification is accepted, and an empty filter is refused.
    if (!asynchronous || notifyFilter == 0) return Result(ERROR_INVALID_PARAMETER);
    if (!FindHandleAs<Event>(event)) return Result(ERROR_INVALID_HANDLE);
    auto& tree = GetTree();
    std::lock_guard lock(tree.mutex);
    NodePtr node = FindKey(key);
    if (!node) return Result(ERROR_INVALID_HANDLE);
    if (node->deleted) return Result(ERROR_KEY_DELETED);
    // The handle value is stored so that closing that handle ends just these watches. One node may
    // hold watches armed through several handles.
    node->watches.push_back({reinterpret_cast<std::uintptr_t>(key), watchSubtree != FALSE, notifyFilter, event});
    return ERROR_SUCCESS;
}

namespace platform {

// Creates every missing key from the root down and returns true in every case.
bool RegistryCreateKey(const std::string& path) {
    std::vector<HANDLE> fired;
    {
        auto& tree = GetTree();
        std::lock_guard lock(tree.mutex);
        CreatePath(path, fired);
    }
    SetEvents(fired);
    return true;
}

bool RegistryDeleteKey(const std::string& path) {
    std::vector<HANDLE> fired;
    {
        auto& tree = GetTree();
        std::lock_guard lock(tree.mutex);
        NodePtr node = Walk(tree.root, path);
        // The root cannot be deleted. A live key below it always has a parent.
        if (!node || node == tree.root) return false;
        Node* parent = node->parent;
        parent->children.erase(Upper(node->name));
        // The erased node stays alive through the local pointer while MarkDeleted walks it. Parent
        // was taken first because MarkDeleted nulls the back pointer.
        MarkDeleted(node.get(), fired);
        Notify(parent, REG_NOTIFY_CHANGE_NAME, fired);
    }
    SetEvents(fired);
    return true;
}

bool RegistrySetValue(const std::string& keyPath, const std::string& valueName, DWORD type,
                      const std::vector<BYTE>& data) {
    std::vector<HANDLE> fired;
    {
        auto& tree = GetTree();
        std::lock_guard lock(tree.mutex);
        NodePtr node = CreatePath(keyPath, fired);
        // Overwriting replaces the stored spelling of the name too. A missing key path is created
        // first, so new keys notify with CHANGE_NAME and the value's key with LAST_SET.
        node->values[Upper(valueName)] = Value{valueName, type, data};
        Notify(node.get(), REG_NOTIFY_CHANGE_LAST_SET, fired);
    }
    SetEvents(fired);
    return true;
}

bool RegistrySetString(const std::string& keyPath, const std::string& valueName, const std::string& value) {
    std::vector<BYTE> data(value.begin(), value.end());
    // The terminating zero is stored, so a query reports length + 1 bytes: "ab" is 3.
    data.push_back(0);
    return RegistrySetValue(keyPath, valueName, REG_SZ, data);
}

bool RegistrySetDword(const std::string& keyPath, const std::string& valueName, DWORD value) {
    std::vector<BYTE> data(4);
    // Stored little-endian whatever the host order: 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i) data[i] = static_cast<BYTE>(value >> (8 * i));
    return RegistrySetValue(keyPath, valueName, REG_DWORD, data);
}

bool RegistryDeleteValue(const std::string& keyPath, const std::string& valueName) {
    std::vector<HANDLE> fired;
    {
        auto& tree = GetTree();
        std::lock_guard lock(tree.mutex);
        NodePtr node = Walk(tree.root, keyPath);
        // A missing key or value returns false and fires nothing.
        if (!node || node->values.erase(Upper(valueName)) == 0) return false;
        Notify(node.get(), REG_NOTIFY_CHANGE_LAST_SET, fired);
    }
    SetEvents(fired);
    return true;
}

bool RegistryKeyExists(const std::string& path) {
    auto& tree = GetTree();
    std::lock_guard lock(tree.mutex);
    return Walk(tree.root, path) != nullptr;
}

// The root survives, so HKEY_LOCAL_MACHINE stays usable. Handles to cleared keys then get
// ERROR_KEY_DELETED. The root's watches fire only if it had subkeys, and clearing its values
// notifies no one.
void RegistryClear() {
    std::vector<HANDLE> fired;
    {
        auto& tree = GetTree();
        std::lock_guard lock(tree.mutex);
        for (auto& [_, child] : tree.root->children) MarkDeleted(child.get(), fired);
        if (!tree.root->children.empty()) Notify(tree.root.get(), REG_NOTIFY_CHANGE_NAME, fired);
        tree.root->children.clear();
        tree.root->values.clear();
    }
    SetEvents(fired);
}

}  // namespace platform
