// The checks of the page's language (web/page/language.mjs): chosen from the address and the
// browser's, English throughout, and switched from the menu.

import { check, DialogTimeout, pageReady, warningsOf } from '../harness.mjs';
import {
    canvasLook, chooseCommand, chooseLanguage, closeReadout, cyrillicShown, expectState, keptByLanguage,
    pageTexts, pinAndChange, press, readoutOpened, setOffScale
} from '../probes.mjs';

// How a page picks its language: the address's lang= first, else the first of the browser's
// languages it has, else English; an address naming a language it lacks is said, and the
// browser's is taken. qaa and qab stand for languages the catalogue lacks: ISO 639 keeps qaa to
// qtz for local use, and tools/catalogue.py refuses a po file named by one.
const LanguageChoices = [
    { languages: 'ru-RU', lang: 'ru' },
    { languages: 'en-US', lang: 'en' },
    { languages: 'qaa-ZZ', lang: 'en' },
    { languages: 'qaa-ZZ,ru', lang: 'ru' },
    { languages: 'ru-RU', fragment: '#lang=en', lang: 'en' },
    { languages: 'en-US', fragment: '#half-periods=3&lang=ru', lang: 'ru' },
    { languages: 'ru-RU', fragment: '#lang=qab', lang: 'ru', unknown: 'qab' },
    { languages: 'qaa-ZZ', fragment: '#lang=qab', lang: 'en', unknown: 'qab' },
];

// A switch by the chart's menu, in a Russian browser, from either language to the other: the
// address is the present setting's whole link, lang= with it.
const LanguageSwitches = [
    { fragment: '#half-periods=3', to: 'en' },
    { fragment: '#lang=en&half-periods=3', to: 'ru' },
];

export async function languageChecks(program, { refs, ref }) {
    await check(program, "the language from the address, else the browser's", async (open, fail) => {
        for (const { languages, fragment = '', lang, unknown } of LanguageChoices) {
            const what = `${fragment || 'no fragment'} in a browser of ${languages}`;
            const tab = await open({ languages, fragment });
            const seen = await tab.evaluate(() => {
                const notice = document.getElementById('Notice');
                return {
                    html: document.documentElement.lang,
                    layout: JSON.parse(rectifier.page.layout()),
                    notice: notice.textContent,
                    noticeShown: notice.getClientRects().length > 0,
                    modal: document.getElementById('Readout').open,
                };
            });
            if (seen.html !== lang || seen.layout.lang !== lang)
                fail(`${what}: the page is in ${seen.layout.lang}, <html lang="${seen.html}">; expected ${lang}`);
            // The captions in that language and with its decimal sign, as the native program has them.
            await expectState(tab, refs[lang].default, fail, what);
            const name = seen.layout.languages.find((l) => l.code === lang).name;
            const warnings = warningsOf.get(tab).filter((w) => w === seen.notice);
            if (!unknown && seen.notice)
                fail(`${what}: the page says ${JSON.stringify(seen.notice)}`);
            else if (unknown && (!seen.notice.includes(unknown) || !seen.notice.includes(name) || !seen.noticeShown ||
                                 seen.modal || warnings.length !== 1))
                fail(`${what}: the page says ${JSON.stringify(seen.notice)} (${seen.noticeShown ? 'shown' : 'not shown'}, ` +
                     `${seen.modal ? 'in a modal dialog' : 'no dialog'}; warned ${warnings.length} times); expected ` +
                     `a word on "${unknown}" and ${name}, shown once beside the page`);
            if (lang === 'en')
                for (const place of await cyrillicShown(tab))
                    fail(`${what}: Cyrillic in ${place}`);
            await tab.close();
        }
    });

    // Everything the page can show at once, opened in English in a Russian browser: the cursor
    // and its readout as the native program gives them, then a pinned run, a peak beyond the
    // scale with its mark, cursor B and the panel, a readout, the menu.
    await check(program, 'opened in English, every text is English but the language menu', async (open, fail) => {
        const tab = await open({ fragment: '#lang=en' });
        const noCyrillic = async (when) => {
            for (const place of await cyrillicShown(tab))
                fail(`${when}: Cyrillic in ${place}`);
        };
        await tab.focus('#Chart1');
        await press(tab, 'ArrowRight');
        await press(tab, 'ArrowRight');
        const cursor = JSON.parse(await tab.evaluate(() => rectifier.page.cursor()));
        if (cursor.a.text !== refs.en.cursorTexts[cursor.a.index])
            fail(`cursor A says ${JSON.stringify(cursor.a.text)}, the native ${JSON.stringify(refs.en.cursorTexts[cursor.a.index])}`);
        await press(tab, ' ');
        const readout = await readoutOpened(tab);
        if (!readout || readout[1] !== refs.en.readouts[0][cursor.a.index])
            fail(`Space on the chart reads ${JSON.stringify(readout)}, the native ${JSON.stringify(refs.en.readouts[0][cursor.a.index])}`);
        if (readout)
            await closeReadout(tab);

        await press(tab, 'F3');
        await setOffScale(tab, refs.en.offScale);
        const marks = await tab.evaluate(() => JSON.parse(rectifier.page.frame()).marks.map((m) => m.text));
        if (!marks.includes(refs.en.offScale.text))
            fail(`the marks beyond the scale say ${JSON.stringify(marks)}, expected ${refs.en.offScale.text} among them`);
        await tab.focus('#Chart1');
        for (const key of ['Shift+ArrowRight', 'Shift+Enter', 'Shift+ArrowRight'])
            await press(tab, key);
        await press(tab, ' ');
        if (!await readoutOpened(tab))
            fail('Space on the chart opened no readout');
        await noCyrillic('pinned, beyond the scale, with the cursors, the panel and a readout');
        await closeReadout(tab);
        await press(tab, 'Shift+F10');
        await noCyrillic('with the menu open');
    });

    // A switch keeps everything but the texts: afterwards the page equals one opened in that
    // language after the same steps, and a reload keeps the language.
    await check(program, 'a switch of language by the menu keeps the run, the comparison and the view', async (open, fail) => {
        const steps = async (tab) => {
            await pinAndChange(tab, ref, 'F3');
            await chooseCommand(tab, 'ContrastLines');
            await tab.click('fieldset#ImaxGroup input[type=radio][value="3"]');
            await tab.click('#GrowButton');
            await tab.focus('#Chart1');
            for (const key of ['Shift+ArrowRight', 'Shift+ArrowRight', 'Shift+Enter', 'Shift+ArrowRight'])
                await press(tab, key);
        };
        for (const { fragment, to } of LanguageSwitches) {
            const what = `from ${fragment} to ${to}`;
            const tab = await open({ fragment });
            await steps(tab);
            const before = await keptByLanguage(tab);
            const textsBefore = await pageTexts(tab);
            await chooseLanguage(tab, to);
            const after = await keptByLanguage(tab);
            if (JSON.stringify(after) !== JSON.stringify(before))
                fail(`${what}: the switch changed ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
            const checked = await tab.$$eval('#LanguageMenu [role=menuitemradio]', (all) => all.map((e) => [e.lang, e.getAttribute('aria-checked')]));
            if (checked.some(([code, on]) => on !== String(code === to)) || !await tab.$eval('#ChartMenu', (m) => m.hidden))
                fail(`${what}: the menu is ${await tab.$eval('#ChartMenu', (m) => (m.hidden ? 'closed' : 'open'))} with ${JSON.stringify(checked)} checked`);
            const texts = await pageTexts(tab);
            if (JSON.stringify(texts) === JSON.stringify(textsBefore))
                fail(`${what}: no text changed`);

            const fresh = await open({ fragment: `#lang=${to}` });
            await steps(fresh);
            const expected = await pageTexts(fresh);
            const apart = texts.map((t, i) => [t, expected[i]]).filter(([t, e]) => t !== e);
            if (texts.length !== expected.length || apart.length)
                fail(`${what}: the page differs from one opened in ${to} in ${apart.length} of ${expected.length} elements, ` +
                     `first ${JSON.stringify(apart[0] ?? [texts.length, expected.length])}`);
            const [look, freshLook] = [await canvasLook(tab), await canvasLook(fresh)];
            ['the chart', 'the diagram'].forEach((name, k) => {
                if (look[k] !== freshLook[k])
                    fail(`${what}: ${name} is drawn otherwise than on a page opened in ${to}`);
            });
            await fresh.close();

            await tab.waitForFunction(() => location.hash === rectifier.page.link().replace(/^[^#]*/, ''), { timeout: DialogTimeout })
                .catch(() => {});
            const [hash, link] = await tab.evaluate(() => [location.hash, rectifier.page.link()]);
            if (hash !== link.slice(link.indexOf('#')) || !hash.slice(1).split('&').includes(`lang=${to}`))
                fail(`${what}: the address ends in ${JSON.stringify(hash)}, expected the setting's link ${link} with lang=${to}`);
            await tab.reload();
            const reloaded = await pageReady(tab, program) && await tab.evaluate(() => document.documentElement.lang);
            if (reloaded !== to)
                fail(`${what}: reloaded, the page is ${reloaded ? `in ${reloaded}` : 'not ready'}`);
            await tab.close();
        }
    });
}
