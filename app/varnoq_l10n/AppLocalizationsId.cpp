/*
 * Generates the body of each member of the Indonesian table from the lists of texts. A fixed text
 * becomes a function that returns its literal. A text with values turns each argument into a
 * string through the argText() overload for its type, pairs it with its name and passes the pairs
 * to fill(), which builds the sentence in one pass. Placeholders are found by name, so a template
 * may use its arguments in any order or more than once.
 */
#include "varnoq_l10n/AppLocalizationsId.h"

#include <initializer_list>
#include <utility>

namespace varnoq {

namespace {

// One overload per argument kind, picked by the declared type of the argument. QString::number()
// ignores the locale and adds no grouping: 1500 gives "1500" and -3 gives "-3". Amounts that need
// separators must be formatted by the caller and passed as text.
QString argText(qint64 value) { return QString::number(value); }
QString argText(const QString& value) { return value; }
// A QVariant that is empty or cannot be turned into a string gives an empty string, so its
// placeholder then simply disappears from the sentence.
QString argText(const QVariant& value) { return value.toString(); }

using Argument = std::pair<QLatin1StringView, QString>;

// Puts each argument where its {name} stands; other text is copied as it is.
QString fill(QStringView tmpl, std::initializer_list<Argument> args)
{
    QString out;
    // Only saves reallocations in the common case. Longer arguments just make the string grow.
    out.reserve(tmpl.size() + 16);
    // The index moves through the template only. Inserted values go straight to the output and are
    // not scanned again, so a product name that itself contains "{left}" is shown as typed and
    // cannot pull in another argument.
    qsizetype i = 0;
    while (i < tmpl.size()) {
        const QChar c = tmpl[i];
        if (c == u'{') {
            // Looks for the nearest closing brace. If there is none, indexOf() returns -1, the
            // next test fails and the opening brace is copied as an ordinary character.
            const qsizetype close = tmpl.indexOf(u'}', i + 1);
            if (close > i) {
                const QStringView name = tmpl.sliced(i + 1, close - i - 1);
                // Points into the argument list, which lives until the call ends. It stays null
                // for an unknown name, and if two arguments had the same name the first would win.
                const Argument* hit = nullptr;
                for (const Argument& arg : args) {
                    if (name == arg.first) {
                        hit = &arg;
                        break;
                    }
                }
                if (hit) {
                    // Insert the value and jump behind the closing brace. With count = 3, "{count}
                    // item" gives "3", continues at the space and ends as "3 item".
                    out += hit->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        // Reached for ordinary characters and for a brace that opens no known name. Only that one
        // character is copied, so an unknown "{foo}" appears unchanged in the output, and a real
        // placeholder that starts later inside the same braces is still found.
        out += c;
        ++i;
    }
    return out;
}

} // namespace

// QStringLiteral builds the string data at compile time, so returning a fixed text allocates
// nothing. It needs a string literal, which is why the lists must hold the text itself and not a
// variable.
#define VARNOQ_L10N_DEFINE_FIXED(key, text) \
    QString AppLocalizationsId::key() const { return QStringLiteral(text); }
// #a1 turns the parameter name into the text that fill() searches for, so the parameter and the
// placeholder must be spelled alike. The compiler cannot check this: with a parameter named count,
// a template with "{total}" would print "{total}" on screen.
#define VARNOQ_L10N_DEFINE_1(key, t1, a1, tmpl) \
    QString AppLocalizationsId::key(l10n_args::t1 a1) const \
    { \
        return fill(QStringLiteral(tmpl), {{QLatin1StringView(#a1), argText(a1)}}); \
    }
// As for one value, with two pairs. Each value is tied to its own name, so moving the placeholders
// around in a template needs no change in the callers.
#define VARNOQ_L10N_DEFINE_2(key, t1, a1, t2, a2, tmpl) \
    QString AppLocalizationsId::key(l10n_args::t1 a1, l10n_args::t2 a2) const \
    { \
        return fill(QStringLiteral(tmpl), \
            {{QLatin1StringView(#a1), argText(a1)}, {QLatin1StringView(#a2), argText(a2)}}); \
    }

// The definitions are produced here. The class declaration expands the same three lists, so a text
// has both its declaration and its body as soon as its row exists.
VARNOQ_FIXED_TEXTS(VARNOQ_L10N_DEFINE_FIXED)
VARNOQ_VALUE_TEXTS_1(VARNOQ_L10N_DEFINE_1)
VARNOQ_VALUE_TEXTS_2(VARNOQ_L10N_DEFINE_2)

} // namespace varnoq
