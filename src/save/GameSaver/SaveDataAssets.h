// Save-data assets: in the editor a save or a profile can live in one of these instead of a
// file (see GameSaverSettings' overrides). A game derives a concrete asset from
// ScriptableSaveDataGeneric<T> for its save or profile type.
#pragma once

#include <memory>

#include "platform/core/app.h"

namespace Orvane::GameSaver {

template <class TSave, class TProfile>
class GameSaverGeneric;

/// Base of every save-data asset.
class ScriptableSaveDataBase {
  public:
    virtual ~ScriptableSaveDataBase() = default;
    /// True once the save manager has changed the asset in the editor, so the editor stores
    /// its new contents.
    bool IsDirty() const { return dirty_; }

  protected:
    template <class, class>
    friend class GameSaverGeneric;
    /// Marks the asset modified; outside the editor it does nothing.
    void SetDirty() {
        if (platform::App::IsEditor())
            dirty_ = true;
    }

  private:
    bool dirty_ = false;
};

/// A save-data asset holding one object of type T (null after a deletion of all saves).
template <class T>
class ScriptableSaveDataGeneric : public ScriptableSaveDataBase {
  public:
    const std::shared_ptr<T>& SaveObject() const { return _saveObject; }

    /// The held object is the asset's authored content.
    template <class V>
    void Reflect(V& v) {
        if (_saveObject)
            v("_saveObject", *_saveObject);
    }

  protected:
    template <class, class>
    friend class GameSaverGeneric;
    void SetSaveObject(std::shared_ptr<T> object) { _saveObject = std::move(object); }

  private:
    std::shared_ptr<T> _saveObject = std::make_shared<T>();
};

}  // namespace Orvane::GameSaver
