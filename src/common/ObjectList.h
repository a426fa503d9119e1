#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

// An ordered list of names, each with an object the list owns. Entries are destroyed from
// the last to the first; an object can be taken out to move it to another owner.
template <class T>
class TMyObjectList {
 public:
  TMyObjectList() = default;
  TMyObjectList(const TMyObjectList&) = delete;
  TMyObjectList& operator=(const TMyObjectList&) = delete;
  TMyObjectList(TMyObjectList&&) noexcept = default;
  TMyObjectList& operator=(TMyObjectList&&) noexcept = default;
  ~TMyObjectList() { Clear(); }

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }

  int Add(const QString& name, std::unique_ptr<T> object = nullptr) {
    FItems.emplace_back(name, std::move(object));
    return Count() - 1;
  }
  void Insert(int index, const QString& name, std::unique_ptr<T> object = nullptr) {
    FItems.emplace(FItems.begin() + index, name, std::move(object));
  }

  const QString& Name(int index) const { return FItems.at(index).first; }
  void SetName(int index, const QString& name) { FItems.at(index).first = name; }
  T* Object(int index) const { return FItems.at(index).second.get(); }

  // First entry with this name, compared case-sensitively; -1 when there is none.
  int IndexOf(const QString& name) const {
    for (int i = 0; i < Count(); ++i) {
      if (FItems[i].first == name) {
        return i;
      }
    }
    return -1;
  }

  void Delete(int index) { FItems.erase(FItems.begin() + index); }
  std::unique_ptr<T> Take(int index) {
    std::unique_ptr<T> object = std::move(FItems.at(index).second);
    Delete(index);
    return object;
  }

  // Destroys the entries from the last to the first.
  void Clear() {
    while (!FItems.empty()) {
      FItems.pop_back();
    }
  }

 private:
  std::vector<std::pair<QString, std::unique_ptr<T>>> FItems;
};
