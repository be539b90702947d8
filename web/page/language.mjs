// The page's language: the one its address asks for, else the browser's, as the program
// chooses it; the number signs that go with it; and the address kept in step with a switch, so
// that a reload keeps the language.

// A catalogue text with its placeholders {1}, {2} … filled in, by number.
export const fill = (text, ...values) => text.replace(/\{(\d)\}/g, (whole, n) => values[n - 1] ?? whole);

// The language's own decimal sign, grouping and minus, as the desktop takes its locale's.
export function numberSigns(lang) {
    const parts = new Intl.NumberFormat(lang, { useGrouping: true }).formatToParts(-12345.5);
    const sign = (type, fallback) => (parts.find((p) => p.type === type) || { value: fallback }).value;
    return [sign('decimal', '.'), sign('group', ''), sign('minusSign', '-')];
}

// {lang, message}: the message says what in the address was not a language.
export const chosenLanguage = (module) =>
    JSON.parse(module.chooseLanguage(location.hash, (navigator.languages || [navigator.language]).join(',')));

// lang= in the address's fragment, where it was or after its other keys, which stay as they are.
export function keepLanguageInAddress(lang) {
    const keys = location.hash.slice(1).split('&').filter(Boolean);
    const at = keys.findIndex((k) => k.startsWith('lang='));
    keys.splice(at < 0 ? keys.length : at, at < 0 ? 0 : 1, 'lang=' + lang);
    history.replaceState(history.state, '', '#' + keys.join('&'));
}

// What the document says of itself: its language, title and heading.
export function showDocumentTexts(layout) {
    document.documentElement.lang = layout.lang;
    document.title = `${layout.texts.Title} — ${layout.programName}`;
    document.querySelector('h1').textContent = document.title;
}
