// A surname or a given name split into its characters once, each a whole two-byte GBK character, so that nothing
// above it steps through a name's bytes; and the checks of a typed surname and given name.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace velmora {

// True for a two-byte GBK character: a lead byte 0x81–0xFE and a trail byte 0x40–0xFE other than 0x7F.
constexpr bool IsTwoByteCharacter(GbkView character) noexcept {
    if (character.size() != 2) {
        return false;
    }
    const auto lead = static_cast<unsigned char>(character.bytes()[0]);
    const auto trail = static_cast<unsigned char>(character.bytes()[1]);
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// The first character of text that is not a two-byte GBK character: a one-byte character (a letter, a digit, a
// blank), or a byte that starts no whole character; empty when there is none.
GbkView FirstNonChineseCharacter(GbkView text) noexcept;

// How a character that is no two-byte GBK character is named to the user (UTF-8): the character itself when it
// is printable ASCII, otherwise its byte in hex (0x0A).
std::string NonChineseCharacterLabel(GbkView character);

class NameCharacters {
public:
    NameCharacters() = default;

    // The characters of text. Fails (ErrorKind::Text) for a text holding anything but two-byte GBK characters,
    // naming the first offending one: 名字含非汉字字符“A”. An empty text gives an empty name.
    static Result<NameCharacters> from(GbkView text);

    std::size_t size() const noexcept { return m_text.size() / 2; }
    bool empty() const noexcept { return m_text.empty(); }
    // The character at index (below size()), two bytes.
    GbkView operator[](std::size_t index) const noexcept { return m_text.view().substr(2 * index, 2); }
    GbkView front() const noexcept { return (*this)[0]; }
    GbkView back() const noexcept { return (*this)[size() - 1]; }
    // The characters [first, first + count) as a name of their own.
    NameCharacters slice(std::size_t first, std::size_t count) const {
        return NameCharacters{GbkText{m_text.view().substr(2 * first, 2 * count)}};
    }
    GbkView text() const noexcept { return m_text.view(); }
    // Each character as a text of its own, for the lookups that take a list of parts.
    std::vector<GbkText> parts() const;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GbkView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = GbkView;

        Iterator() = default;
        Iterator(const NameCharacters* name, std::size_t index) noexcept : m_name(name), m_index(index) {}
        GbkView operator*() const noexcept { return (*m_name)[m_index]; }
        Iterator& operator++() noexcept {
            ++m_index;
            return *this;
        }
        Iterator operator++(int) noexcept {
            Iterator old = *this;
            ++m_index;
            return old;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) noexcept { return a.m_index == b.m_index; }

    private:
        const NameCharacters* m_name = nullptr;
        std::size_t m_index = 0;
    };
    Iterator begin() const noexcept { return {this, 0}; }
    Iterator end() const noexcept { return {this, size()}; }

    friend bool operator==(const NameCharacters& a, const NameCharacters& b) noexcept {
        return a.m_text.bytes() == b.m_text.bytes();
    }

private:
    explicit NameCharacters(GbkText text) noexcept : m_text(std::move(text)) {}

    GbkText m_text;
};

// A surname as typed: blanks at its ends dropped, then one or two two-byte characters. Fails with
// message::kEnterSurname for nothing but blanks and message::kSurnameCharacters otherwise (ErrorKind::Input).
Result<NameCharacters> ParseSurname(GbkView typed);

// A given name as typed: blanks at its ends dropped, then one to three two-byte characters. Fails with
// message::kEnterGivenName for nothing but blanks and message::kGivenNameCharacters otherwise (ErrorKind::Input).
Result<NameCharacters> ParseGivenName(GbkView typed);

} // namespace velmora
