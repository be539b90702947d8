// The page's language: the one its address asks for, else the browser's, as the program
// chooses it, and the number signs that go with it.

// A catalogue text with its placeholders {1}, {2} … filled in, by number.
export const fill = (text, ...values) => text.replace(/\{(\d)\}/g, (whole, n) => values[n - 1] ?? whole);

// The language's own decimal sign, grouping and minus, as the desktop takes its locale's.
export function numberSigns(lang) {
    const parts = new Intl.NumberFormat(lang, { useGrouping: true }).formatToParts(-12345.5);
    const sign = (type, fallback) => (parts.find((p) => p.type === type) || { value: fallback }).value;
    return [sign('decimal', '.'), sign('group', ''), sign('minusSign', '-')];
}

// {lang, message}: the message says what in the address was not a language. Where the address
// names none, the first of `languages` the program has: by default the browser's.
export const chosenLanguage = (module, languages = (navigator.languages || [navigator.language]).join(',')) =>
    JSON.parse(module.chooseLanguage(location.hash, languages));

// What the document says of itself: its language, title and heading.
export function showDocumentTexts(layout) {
    document.documentElement.lang = layout.lang;
    document.title = `${layout.texts.Title} — ${layout.programName}`;
    document.querySelector('h1').textContent = document.title;
}
