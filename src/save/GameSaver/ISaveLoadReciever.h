// A save or profile record that wants to hear about its own writes and reads implements this;
// the save manager tells it just before each write and just after each read of the object.
#pragma once

class ISaveLoadReciever {
  public:
    virtual ~ISaveLoadReciever() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};
