// The checks of the task line, predictions held back and revealed, and the printed report
// (web/page/report.mjs).

import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { check } from '../harness.mjs';

export async function reportChecks(program, { ref }) {
    // A teacher's task above the window; figures held back everywhere on the page until the
    // student has predicted them and pressed Reveal, and again once the setting changes; the
    // report prints on one A4 page with the figures as text.
    await check(program, 'the task line, predictions and Reveal, and the printed report', async (open, fail) => {
        const tab = await open({ fragment: '#rload=150&hide=uout_ripple_pp_V,thd_percent&tol=2&task=%3Cb%3EWhy%3C%2Fb%3E%20so%3F' });
        const task = await tab.evaluate(() => {
            const line = document.getElementById('TaskLine');
            return { text: line.textContent, hidden: line.hidden, markup: line.children.length,
                     above: line.getBoundingClientRect().bottom <= document.getElementById('Form1').getBoundingClientRect().top };
        });
        if (task.hidden || task.text !== 'Задание: <b>Why</b> so?' || task.markup || !task.above)
            fail(`the task line: ${JSON.stringify(task)}`);
        // Everything the page says, to the eye or a screen reader, the report included.
        const everything = () => tab.evaluate(() => {
            rectifier.fillReport();
            const attributes = [...document.querySelectorAll('*')].flatMap((e) => [...e.attributes].map((a) => a.value));
            const values = [...document.querySelectorAll('input')].map((e) => e.value);
            return [document.body.innerText, document.getElementById('Report').textContent, ...attributes, ...values].join('\n');
        });
        const panel = () => tab.evaluate(() => {
            const rows = [...document.querySelectorAll('#MeasurePanel tbody tr')];
            const titles = [...document.querySelectorAll('#MeasurePanel thead th')].map((th) => th.textContent);
            const cell = (name, column) => {
                const row = rows.find((r) => r.cells[0].textContent === name);
                return row.cells[titles.indexOf(column)].textContent;
            };
            return { open: !document.getElementById('MeasurePanel').hidden, reveal: !document.getElementById('Reveal').hidden,
                     ripple: cell('Размах пульсаций', 'Значение'), thd: cell('Коэффициент гармоник тока THD', 'Значение'),
                     average: cell('Среднее напряжение Ud', 'Значение'),
                     rippleMiss: cell('Размах пульсаций', 'Ошибка прогноза'), thdMiss: cell('Коэффициент гармоник тока THD', 'Ошибка прогноза'),
                     fields: [...document.querySelectorAll('#MeasurePanel input')].map((e) => [e.id, e.getAttribute('aria-label')]) };
        });
        const held = await panel();
        if (!held.open || !held.reveal || held.ripple !== 'скрыто' || held.thd !== 'скрыто')
            fail(`opened, the panel shows ${JSON.stringify(held)}`);
        const expectedFields = [['Prediction-uout_ripple_pp_V', 'Прогноз: Размах пульсаций, В'],
                                ['Prediction-thd_percent', 'Прогноз: Коэффициент гармоник тока THD, %']];
        if (JSON.stringify(held.fields) !== JSON.stringify(expectedFields))
            fail(`the prediction fields are ${JSON.stringify(held.fields)}`);
        const before = await everything();

        await tab.type('#Prediction-uout_ripple_pp_V', '1');
        await tab.click('#Reveal');
        const revealed = await panel();
        if (!/^\d+,\d+ В$/.test(revealed.ripple) || !/^\d+,\d %$/.test(revealed.thd))
            fail(`revealed, the panel shows ${JSON.stringify(revealed)}`);
        for (const figure of [revealed.ripple, revealed.thd])
            if (before.includes(figure))
                fail(`${figure} stood on the page before Reveal`);
        if (!revealed.rippleMiss.endsWith('вне допуска ±2 %') || revealed.thdMiss !== 'нет прогноза')
            fail(`the predictions' differences: ${revealed.rippleMiss}; ${revealed.thdMiss}`);
        if (!(await everything()).includes(revealed.ripple))
            fail('revealed, the ripple is not in the report');
        // Revealed, a prediction stands as it was marked: typing into it changes nothing.
        await tab.type('#Prediction-uout_ripple_pp_V', '5');
        if (await tab.$eval('#Prediction-uout_ripple_pp_V', (e) => e.value) !== '1' ||
            (await panel()).rippleMiss !== revealed.rippleMiss)
            fail('a prediction was changed after the reveal');

        // One A4 page, its figures as text.
        const pdf = join(mkdtempSync(join(tmpdir(), 'report-')), 'report.pdf');
        writeFileSync(pdf, await tab.pdf({ format: 'A4', preferCSSPageSize: true }));
        const info = spawnSync('pdfinfo', [pdf], { encoding: 'utf8' }).stdout;
        const text = spawnSync('pdftotext', [pdf, '-'], { encoding: 'utf8' }).stdout.replace(/\s+/g, ' ');
        if (!/Pages:\s+1\n/.test(info) || !/A4/.test(info))
            fail(`the printed report: ${info}`);
        for (const words of [`${ref.program}: отчёт о лабораторной работе`, 'Задание: <b>Why</b> so?',
                             'Студент:', revealed.average, revealed.ripple, 'Прогнозы: допуск ±2 %, в допуске 0 из 2'])
            if (!text.includes(words))
                fail(`the printed report lacks ${JSON.stringify(words)}: ${text}`);

        // A new setting holds its figures back again, the prediction kept.
        await tab.$eval('#R2track', (e) => { e.value = 160; e.dispatchEvent(new Event('input')); });
        const changed = await panel();
        if (changed.ripple !== 'скрыто' || await tab.$eval('#Prediction-uout_ripple_pp_V', (e) => e.value) !== '1')
            fail(`after a change the panel shows ${JSON.stringify(changed)}`);
    });
}
