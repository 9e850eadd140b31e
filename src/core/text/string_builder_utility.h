#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace stage {

/// A reusable text buffer, lent by `StringBuilderUtility::New` and given back with `GetAndRelease` or `Release`.
class IStringBuilder {
public:
    explicit IStringBuilder(int capacity) { Capacity(capacity); }

    bool IsFree() const { return _isFree; }
    int Capacity() const { return static_cast<int>(_builder.capacity()); }
    /// Only raises it.
    void Capacity(int capacity) { _builder.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0); }
    int Length() const { return static_cast<int>(_builder.size()); }

    void SetUsed() { _isFree = false; }
    /// Empties the buffer, keeping its capacity, and makes the builder free.
    void Release() {
        _builder.clear();
        _isFree = true;
    }
    std::string GetAndRelease() {
        std::string text = _builder;
        Release();
        return text;
    }

    IStringBuilder& Append(char c) {
        _builder += c;
        return *this;
    }
    IStringBuilder& Append(std::string_view c) {
        _builder += c;
        return *this;
    }
    /// An index beyond the end appends.
    IStringBuilder& Insert(int index, std::string_view c) {
        _builder.insert(_Clamp(index), c);
        return *this;
    }
    IStringBuilder& Insert(int index, char c) { return Insert(index, std::string_view(&c, 1)); }

    std::string_view text() const { return _builder; }

private:
    size_t _Clamp(int index) const { return index < 0 ? 0 : std::min(static_cast<size_t>(index), _builder.size()); }

    bool _isFree = true;
    std::string _builder;
};

/// The pool of text builders. Builders are never freed. Main thread only.
class StringBuilderUtility {
public:
    /// The first free builder of at least that capacity, else the last free one enlarged, else a new one.
    static IStringBuilder& New(int capacity);
};

}  // namespace stage
