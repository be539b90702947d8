// The chart, the run and the circuit out of the page: downloads named after the program, as
// the desktop suggests the file's name, and the chart copied to the clipboard.
import { element, showMessage } from './dom.mjs';
import { colour, rgbOf } from './colours.mjs';
import { commandNamed } from './menu.mjs';

export function exporter(page, layout, program, canvas) {
    const chartBlob = () => new Promise((done) => canvas.toBlob(done, 'image/png'));
    const pageColour = (name) => {
        const [r, g, b] = rgbOf(colour(name));
        return r << 16 | g << 8 | b;
    };
    // By the file's suffix, as the layout's commands give it.
    const contents = {
        png: chartBlob,
        svg: () => page.svg(pageColour('--face'), pageColour('--text'), 0x808080, pageColour('--light'),
                            pageColour('--shadow'), pageColour('--mid')),
        csv: () => page.csv(),
        cir: () => page.netlist(),
    };
    const savePng = commandNamed(layout, 'SavePng');

    async function save(command) {
        const content = await contents[command.suffix]();
        if (!content) {
            showMessage(layout.programName, `Не удалось сохранить файл «${program}.${command.suffix}»: ` +
                        'браузеру не хватило памяти на картинку графика.');
            return;
        }
        const url = URL.createObjectURL(new Blob([content], { type: command.type }));
        element('a', { href: url, download: `${program}.${command.suffix}` }).click();
        // The browser reads the blob after this task; a minute is ample for that.
        setTimeout(() => URL.revokeObjectURL(url), 60000);
    }

    // Where the browser keeps the clipboard from the page, the user learns why and what to do.
    async function copy() {
        let reason;
        if (!window.isSecureContext || !navigator.clipboard || !window.ClipboardItem) {
            reason = 'браузер даёт доступ к буферу обмена только страницам, открытым с диска или по https://';
        } else {
            try {
                await navigator.clipboard.write([new ClipboardItem({ 'image/png': chartBlob() })]);
                return;
            } catch (e) {
                reason = e.name === 'NotAllowedError' ? 'браузер не разрешил этой странице запись в буфер обмена'
                                                      : `браузер отказал (${e.message})`;
            }
        }
        showMessage(layout.programName, `Не удалось скопировать график в буфер обмена: ${reason}. ` +
                    `Его можно сохранить в файл: «${savePng.text}» в меню графика.`);
    }

    return { save, copy };
}
