/*
 * Maps a QLocale to a three-letter language code by walking one ordered table and taking the first
 * row whose language, territory and script all fit. Within a language, rows with a specific
 * territory or script come before the language's catch-all row, so the catch-all only takes what
 * the specific rows left. A locale whose language has no row yields an empty code. The overload
 * without a locale passes QLocale::system().
 */
#include "lang/LocaleLanguageCode.h"

#include <array>

namespace {

// One table row: a locale pattern and the code it yields. The AnyTerritory and AnyScript values
// act as wildcards.
struct TLocaleCode {
  QLocale::Language Language;
  QLocale::Territory Territory;  // AnyTerritory: any not listed before
  QLocale::Script Script;        // AnyScript: any
  // Points at a string literal in the table, so it lives for the whole run.
  const char* Code;
};

constexpr QLocale::Territory kAny = QLocale::AnyTerritory;
constexpr QLocale::Script kAnyScript = QLocale::AnyScript;

// Within a language the specific rows come first; the first row that fits wins.
constexpr std::array kLocaleCodes = std::to_array<TLocaleCode>({
    {QLocale::English, QLocale::UnitedKingdom, kAnyScript, "ENG"},
    {QLocale::English, QLocale::Australia, kAnyScript, "ENA"},
    {QLocale::English, QLocale::Canada, kAnyScript, "ENC"},
    {QLocale::English, QLocale::NewZealand, kAnyScript, "ENZ"},
    {QLocale::English, QLocale::Ireland, kAnyScript, "ENI"},
    {QLocale::English, QLocale::SouthAfrica, kAnyScript, "ENS"},
    {QLocale::English, QLocale::India, kAnyScript, "ENN"},
    {QLocale::English, QLocale::Singapore, kAnyScript, "ENE"},
    {QLocale::English, QLocale::Philippines, kAnyScript, "ENP"},
    {QLocale::English, kAny, kAnyScript, "ENU"},
    {QLocale::German, QLocale::Austria, kAnyScript, "DEA"},
    {QLocale::German, QLocale::Switzerland, kAnyScript, "DES"},
    {QLocale::German, QLocale::Luxembourg, kAnyScript, "DEL"},
    {QLocale::German, QLocale::Liechtenstein, kAnyScript, "DEC"},
    {QLocale::German, kAny, kAnyScript, "DEU"},
    {QLocale::French, QLocale::Belgium, kAnyScript, "FRB"},
    {QLocale::French, QLocale::Canada, kAnyScript, "FRC"},
    {QLocale::French, QLocale::Switzerland, kAnyScript, "FRS"},
    {QLocale::French, QLocale::Luxembourg, kAnyScript, "FRL"},
    {QLocale::French, QLocale::Monaco, kAnyScript, "FRM"},
    {QLocale::French, kAny, kAnyScript, "FRA"},
    {QLocale::Spanish, QLocale::Mexico, kAnyScript, "ESM"},
    {QLocale::Spanish, QLocale::Argentina, kAnyScript, "ESS"},
    {QLocale::Spanish, QLocale::Chile, kAnyScript, "ESL"},
    {QLocale::Spanish, QLocale::Colombia, kAnyScript, "ESO"},
    {QLocale::Spanish, QLocale::Peru, kAnyScript, "ESR"},
    {QLocale::Spanish, QLocale::Venezuela, kAnyScript, "ESV"},
    {QLocale::Spanish, QLocale::UnitedStates, kAnyScript, "EST"},
    {QLocale::Spanish, kAny, kAnyScript, "ESP"},
    {QLocale::Italian, QLocale::Switzerland, kAnyScript, "ITS"},
    {QLocale::Italian, kAny, kAnyScript, "ITA"},
    {QLocale::Portuguese, QLocale::Brazil, kAnyScript, "PTB"},
    {QLocale::Portuguese, kAny, kAnyScript, "PTG"},
    {QLocale::Dutch, QLocale::Belgium, kAnyScript, "NLB"},
    {QLocale::Dutch, kAny, kAnyScript, "NLD"},
    {QLocale::Swedish, QLocale::Finland, kAnyScript, "SVF"},
    {QLocale::Swedish, kAny, kAnyScript, "SVE"},
    // Chinese goes by script; the likely script fills it in for zh_TW, zh_HK and zh_MO.
    {QLocale::Chinese, kAny, QLocale::TraditionalHanScript, "CHT"},
    {QLocale::Chinese, QLocale::Taiwan, kAnyScript, "CHT"},
    {QLocale::Chinese, QLocale::HongKong, kAnyScript, "CHT"},
    {QLocale::Chinese, QLocale::Macao, kAnyScript, "CHT"},
    {QLocale::Chinese, kAny, kAnyScript, "CHS"},
    {QLocale::Serbian, kAny, QLocale::LatinScript, "SRL"},
    {QLocale::Serbian, kAny, kAnyScript, "SRB"},
    {QLocale::Russian, kAny, kAnyScript, "RUS"},
    {QLocale::Turkish, kAny, kAnyScript, "TRK"},
    {QLocale::Slovak, kAny, kAnyScript, "SKY"},
    {QLocale::Czech, kAny, kAnyScript, "CSY"},
    {QLocale::Polish, kAny, kAnyScript, "PLK"},
    {QLocale::Hungarian, kAny, kAnyScript, "HUN"},
    {QLocale::Greek, kAny, kAnyScript, "ELL"},
    {QLocale::Danish, kAny, kAnyScript, "DAN"},
    {QLocale::NorwegianBokmal, kAny, kAnyScript, "NOR"},
    {QLocale::NorwegianNynorsk, kAny, kAnyScript, "NON"},
    {QLocale::Finnish, kAny, kAnyScript, "FIN"},
    {QLocale::Japanese, kAny, kAnyScript, "JPN"},
    {QLocale::Korean, kAny, kAnyScript, "KOR"},
    {QLocale::Arabic, kAny, kAnyScript, "ARA"},
    {QLocale::Hebrew, kAny, kAnyScript, "HEB"},
    {QLocale::Ukrainian, kAny, kAnyScript, "UKR"},
    {QLocale::Belarusian, kAny, kAnyScript, "BEL"},
    {QLocale::Bulgarian, kAny, kAnyScript, "BGR"},
    {QLocale::Romanian, kAny, kAnyScript, "ROM"},
    {QLocale::Croatian, kAny, kAnyScript, "HRV"},
    {QLocale::Slovenian, kAny, kAnyScript, "SLV"},
    {QLocale::Estonian, kAny, kAnyScript, "ETI"},
    {QLocale::Latvian, kAny, kAnyScript, "LVI"},
    {QLocale::Lithuanian, kAny, kAnyScript, "LTH"},
    {QLocale::Icelandic, kAny, kAnyScript, "ISL"},
    {QLocale::Catalan, kAny, kAnyScript, "CAT"},
    {QLocale::Basque, kAny, kAnyScript, "EUQ"},
    {QLocale::Galician, kAny, kAnyScript, "GLC"},
    {QLocale::Thai, kAny, kAnyScript, "THA"},
    {QLocale::Vietnamese, kAny, kAnyScript, "VIT"},
    {QLocale::Indonesian, kAny, kAnyScript, "IND"},
    {QLocale::Malay, kAny, kAnyScript, "MSL"},
    {QLocale::Hindi, kAny, kAnyScript, "HIN"},
    {QLocale::Persian, kAny, kAnyScript, "FAR"},
});

// All three parts must fit; a wildcard in the row accepts any value of the locale. For de_AT the
// Austria row fits and gives DEA, while de_DE fits none of the specific German rows and ends at
// DEU.
bool Fits(const TLocaleCode& row, const QLocale& locale) {
  return row.Language == locale.language() &&
         (row.Territory == kAny || row.Territory == locale.territory()) &&
         (row.Script == kAnyScript || row.Script == locale.script());
}

}  // namespace

// Returns at the first row that fits, so the order of the rows decides. zh_Hant_SG fits the
// TraditionalHan row and gives CHT; zh_Hans_HK misses that row but fits the HongKong row; zh_CN
// falls through to CHS.
QString GetLocaleLanguageCode(const QLocale& locale) {
  // The same order splits Serbian: sr_Latn_RS takes SRL through its script row, and Serbian in
  // Cyrillic passes that row and takes SRB.
  for (const TLocaleCode& row : kLocaleCodes) {
    if (Fits(row, locale)) {
      // The code is returned whether or not LanguageTable lists it; LanguageIndexOfCode gives -1
      // for a code such as DEA.
      return QString::fromLatin1(row.Code);
    }
  }
  // Reached for languages the table has no row for, such as the C locale or Afrikaans.
  // GetDefaultLanguageIndex turns this empty code into -1.
  return {};
}

QString GetLocaleLanguageCode() {
  return GetLocaleLanguageCode(QLocale::system());
}
