// The one-page lab report, which the browser prints or saves as a PDF: the program, the date,
// a line for the student's name, the task, the setting, the chart and the measurement table
// with the predictions. Filled whenever the page is printed, from the menu or the browser's own.
import { element } from './dom.mjs';

// On white paper whatever the screen's scheme: face, text, light, shadow, mid.
const Paper = [0xffffff, 0x000000, 0xffffff, 0xa0a0a0, 0xc0c0c0];

function today() {
    const d = new Date();
    return [d.getFullYear(), d.getMonth() + 1, d.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
}

export function labReport(page) {
    const section = document.getElementById('Report');

    function fill() {
        const r = JSON.parse(page.report(today()));
        const title = element('h1');
        title.textContent = r.title;
        const signed = element('p', { class: 'signed' });
        element('span', {}, signed).textContent = r.date;
        element('span', { class: 'student' }, signed).textContent = r.student;
        const task = element('p', { class: 'task' });
        task.textContent = r.task;
        const setting = element('p', { class: 'setting' });
        setting.textContent = r.setting;
        const predictions = element('p', { class: 'predictions' });
        predictions.textContent = r.predictions;
        // As an image, so that nothing in it runs; drawn as vectors when printed.
        const chart = element('img', { class: 'chart', alt: '',
                                       src: 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(page.svg(...Paper)) });
        const table = element('table');
        const head = element('tr', {}, element('thead', {}, table));
        r.columns.forEach((text, i) => {
            element('th', { class: r.right[i] ? 'right' : '' }, head).textContent = text;
        });
        const rows = element('tbody', {}, table);
        for (const row of r.rows) {
            const tr = element('tr', {}, rows);
            row.forEach((text, i) => {
                element('td', { class: r.right[i] ? 'right' : '' }, tr).textContent = text;
            });
        }
        section.replaceChildren(title, signed, ...(r.task ? [task] : []), setting, ...(r.predictions ? [predictions] : []), chart, table);
    }
    window.addEventListener('beforeprint', fill);

    return {
        fill,
        print() {
            fill();
            window.print();
        },
    };
}
