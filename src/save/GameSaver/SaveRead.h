// Reading a save record from its JSON text without keeping the text's whole document: the
// elements of the record's top-level lists are read as the parser meets them and dropped, and
// keys the record does not have are skipped. A parsed document costs about ten times its text;
// this keeps the cost near the record's own size. The result (the record, or the first error
// in declaration order, with the same message) is that of ReadJson on the parsed document,
// except that records must be given by field name (KeyedRecords.h).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/serialization/json_read.h"
#include "platform/serialization/reflect.h"
#include "save/GameSaver/KeyedRecords.h"

namespace Orvane::GameSaver {

/// Reads `text` into `out`; false with the message in `r.error()` when it does not read as a
/// T (`out` is then partly read). Syntax errors throw nlohmann::json::exception, as
/// nlohmann::json::parse does.
template <platform::Reflectable T>
bool ReadSaveText(platform::JsonReader& r, std::string_view text, T& out) {
    using Json = nlohmann::json;
    using Event = Json::parse_event_t;
    enum class Source { None, Document, Streamed };
    struct Field {
        std::string name;
        bool list = false;
        Source source = Source::None;
        size_t count = 0;     // elements streamed so far
        bool failed = false;  // an element did not read; `badElement` holds the first
        size_t badIndex = 0;
        Json badElement;
    };
    std::vector<Field> fields;
    platform::ForEachField(out, [&](const char* name, auto& field) {
        fields.push_back({name, platform::IsVector<std::decay_t<decltype(field)>>::value});
    });
    // Calls `fn(field)` with the k-th field of `out`.
    auto withField = [&](size_t k, auto&& fn) {
        size_t i = 0;
        platform::ForEachField(out, [&](const char*, auto& field) {
            if (i++ == k)
                fn(field);
        });
    };

    bool topIsObject = false;
    size_t pending = fields.size();    // the field whose key was just read
    size_t streaming = fields.size();  // the field whose list is being read
    auto callback = [&](int depth, Event event, Json& parsed) -> bool {
        if (depth == 0 && event == Event::object_start)
            topIsObject = true;
        if (!topIsObject)
            return true;
        if (depth == 1 && event == Event::key) {
            pending = fields.size();
            for (size_t k = 0; k < fields.size(); ++k)
                if (fields[k].name == parsed.get_ref<const std::string&>())
                    pending = k;
            if (pending == fields.size())
                return false;  // a key the record does not have: its value is never kept
            // A repeated key replaces the earlier value, as in a parsed document.
            fields[pending].source = Source::Document;
            return true;
        }
        if (depth == 1 && event == Event::array_start && pending < fields.size() &&
            fields[pending].list) {
            Field& f = fields[pending];
            f = Field{f.name, true, Source::Streamed};
            withField(pending, [](auto& list) {
                if constexpr (platform::IsVector<std::decay_t<decltype(list)>>::value)
                    list.clear();
            });
            streaming = pending;
            pending = fields.size();
            return true;
        }
        if (depth == 1 && event == Event::array_end && streaming < fields.size()) {
            streaming = fields.size();
            return false;  // its elements are read already
        }
        const bool elementEnd =
            event == Event::value || event == Event::object_end || event == Event::array_end;
        if (depth == 2 && elementEnd && streaming < fields.size()) {
            Field& f = fields[streaming];
            const size_t index = f.count++;
            if (f.failed)
                return false;
            withField(streaming, [&](auto& list) {
                using List = std::decay_t<decltype(list)>;
                if constexpr (platform::IsVector<List>::value) {
                    platform::JsonReader element(r.file());
                    typename platform::IsVector<List>::Element value{};
                    ReadKeyedValue(element, parsed, value);
                    if (element.ok()) {
                        list.push_back(std::move(value));
                    } else {
                        f.failed = true;
                        f.badIndex = index;
                        f.badElement = std::move(parsed);
                    }
                }
            });
            return false;
        }
        return true;
    };
    Json document = Json::parse(text.begin(), text.end(), callback);
    if (!topIsObject) {
        // Not an object (an array, a number...): the document is small or wrong as it is.
        ReadKeyedValue(r, document, out);
        return r.ok();
    }
    // The fields in declaration order, as ReadJson reads them, so the first error is the same.
    size_t k = 0;
    platform::ForEachField(out, [&](const char*, auto& field) {
        Field& f = fields[k++];
        if (!r.ok() || f.source == Source::None)
            return;
        r.Push(f.name);
        if (f.source == Source::Document) {
            ReadKeyedValue(r, document[f.name], field);
        } else if (f.failed) {
            using List = std::decay_t<decltype(field)>;
            if constexpr (platform::IsVector<List>::value) {
                // Read again where the path is known, which gives ReadJson's own message.
                r.PushIndex(f.badIndex);
                typename platform::IsVector<List>::Element value{};
                ReadKeyedValue(r, f.badElement, value);
                r.Pop();
            }
        }
        r.Pop();
    });
    return r.ok();
}

}  // namespace Orvane::GameSaver
