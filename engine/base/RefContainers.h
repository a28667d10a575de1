/*
 * Containers that share ownership of Ref objects: an item is retained when it goes in and released
 * when it leaves, so the container's raw pointers stay valid while stored. Removal takes the
 * pointer out before releasing it, since the release may run a destructor that looks at the
 * container again. Lookups return borrowed pointers, which a caller must retain to keep beyond the
 * item's stay.
 */
#pragma once

#include "engine/base/Ref.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace engine {

/// A vector of Ref objects that retains on insert and releases on removal or destruction.
template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& other) : m_items(other.m_items) { retainAll(); }
    // The copy retains the new items first; after the swap its destructor releases the old ones,
    // so an item in both vectors never drops to 0 in between.
    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            RefVector copy(other);
            std::swap(m_items, copy.m_items);
        }
        return *this;
    }
    // The references move along with the pointers, so no count changes; the source is emptied so
    // that its destructor releases nothing.
    RefVector(RefVector&& other) noexcept : m_items(std::move(other.m_items)) { other.m_items.clear(); }
    ~RefVector() { clear(); }

    void pushBack(T* item) {
        if (!item)
            return;
        item->retain();
        m_items.push_back(item);
    }
    // An index past the end appends: with 3 items, index 10 becomes 3. Null is ignored, so stored
    // items are never null.
    void insert(std::size_t index, T* item) {
        if (!item)
            return;
        item->retain();
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_items.size())), item);
    }
    // Removes the first match only; an item pushed twice keeps its second entry and that entry's
    // reference.
    void eraseObject(T* item) {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it != m_items.end()) {
            m_items.erase(it);
            item->release();
        }
    }
    void erase(std::size_t index) {
        if (index >= m_items.size())
            return;
        T* item = m_items[index];
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    // Works on a swapped-out list, so a destructor that reaches this vector finds it already
    // empty.
    void clear() {
        std::vector<T*> items;
        items.swap(m_items);
        for (T* item : items) item->release();
    }

    [[nodiscard]] std::size_t size() const { return m_items.size(); }
    [[nodiscard]] bool empty() const { return m_items.empty(); }
    [[nodiscard]] T* at(std::size_t index) const { return index < m_items.size() ? m_items[index] : nullptr; }
    /// The first item, nullptr when empty.
    [[nodiscard]] T* front() const { return at(0); }
    [[nodiscard]] bool contains(const T* item) const {
        return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
    }
    [[nodiscard]] auto begin() const { return m_items.begin(); }
    [[nodiscard]] auto end() const { return m_items.end(); }

private:
    void retainAll() {
        for (T* item : m_items) item->retain();
    }
    std::vector<T*> m_items;
};

/// A string-keyed map of Ref objects with the same retain rule.
template <class T>
class RefMap {
public:
    RefMap() = default;
    RefMap(const RefMap&) = delete;
    RefMap& operator=(const RefMap&) = delete;
    ~RefMap() { clear(); }

    // The new item is retained before the old one is released, so inserting the same object under
    // its own key cannot delete it. Unlike RefVector, null is stored as a value.
    void insert(const std::string& key, T* item) {
        if (item)
            item->retain();
        auto it = m_items.find(key);
        if (it != m_items.end()) {
            if (it->second)
                it->second->release();
            it->second = item;
        } else {
            m_items.emplace(key, item);
        }
    }
    // Returns nullptr both for a missing key and for a key stored with null.
    [[nodiscard]] T* at(const std::string& key) const {
        auto it = m_items.find(key);
        return it == m_items.end() ? nullptr : it->second;
    }
    void erase(const std::string& key) {
        auto it = m_items.find(key);
        if (it == m_items.end())
            return;
        T* item = it->second;
        m_items.erase(it);
        if (item)
            item->release();
    }
    void clear() {
        std::map<std::string, T*> items;
        items.swap(m_items);
        for (auto& [key, item] : items)
            if (item)
                item->release();
    }
    [[nodiscard]] std::size_t size() const { return m_items.size(); }
    [[nodiscard]] auto begin() const { return m_items.begin(); }
    [[nodiscard]] auto end() const { return m_items.end(); }

private:
    std::map<std::string, T*> m_items;
};

}  // namespace engine
