// The checks of the index (web/index.html).

import { catalogue, check } from '../harness.mjs';

// The index's texts: its title, each program's summary (the catalogue's <Title>Summary, the
// title being the name capitalised) and the line on working offline.
const indexTexts = (programs) =>
    ['Title', ...programs.map((p) => `${p[0].toUpperCase()}${p.slice(1)}Summary`), 'IndexOffline'];
// The index by the pages' rule, and in the source language where no script runs.
const IndexCases = [
    { languages: 'ru-RU', lang: 'ru' },
    { languages: 'qaa-ZZ,en-GB', lang: 'en' },
    { languages: 'en-US', fragment: '#lang=ru', lang: 'ru' },
    { languages: 'en-US', script: false, lang: 'ru' },
];

// The index in the reader's language, with the catalogue's texts, and links that pass on a
// language the address asked for.
export async function testIndex(programs) {
    await check('index', "in the reader's language, by the catalogue", async (open, fail) => {
        for (const { languages, fragment = '', script = true, lang } of IndexCases) {
            const what = `${fragment || 'no fragment'} in a browser of ${languages}${script ? '' : ' without script'}`;
            const tab = await open({ languages, fragment, script });
            const seen = await tab.evaluate(() => ({
                lang: document.documentElement.lang,
                title: document.title,
                texts: Object.fromEntries([...document.querySelectorAll('[data-text]')].map((e) => [e.dataset.text, e.textContent])),
                links: [...document.querySelectorAll('a')].map((a) => [a.pathname.split('/').pop(), a.hash]),
                body: document.body.innerText,
            }));
            if (seen.lang !== lang)
                fail(`${what}: the index is in <html lang="${seen.lang}">, expected ${lang}`);
            if (seen.title !== catalogue[lang].Title)
                fail(`${what}: the index is titled ${JSON.stringify(seen.title)}, expected ${JSON.stringify(catalogue[lang].Title)}`);
            for (const key of indexTexts(programs))
                if (seen.texts[key] !== catalogue[lang][key])
                    fail(`${what}: ${key} reads ${JSON.stringify(seen.texts[key])}, the catalogue's ${JSON.stringify(catalogue[lang][key])}`);
            if (lang === 'en' && /\p{Script=Cyrillic}/u.test(seen.body))
                fail(`${what}: Cyrillic in ${JSON.stringify(seen.body)}`);
            const expectedLinks = programs.map((program) => [`${program}.html`, fragment]);
            if (JSON.stringify(seen.links) !== JSON.stringify(expectedLinks))
                fail(`${what}: the links are ${JSON.stringify(seen.links)}, expected ${JSON.stringify(expectedLinks)}`);
            await tab.close();
        }
    });
}
