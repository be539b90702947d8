// What each of the chart's commands does, by the name the layout gives it; the rest are the
// exports, which go by their file's suffix.
import { commandNamed } from './menu.mjs';

// The names of the layout's commands that nothing carries out: neither a handler in `byName`
// nor an export of the row's file type (`saves`), in the menu's order.
export function unhandledCommands(layout, byName, saves) {
    return layout.commands.filter((c) => !Object.hasOwn(byName, c.name) && !saves(c.suffix)).map((c) => c.name);
}

// afterLink shows what a newly opened link set.
export function chartCommands(page, layout, { chart, menu, panel, dependence, outputs, report, afterLink }) {
    const unpinItem = menu.item('Unpin');
    const contrastItem = menu.item('ContrastLines');
    const showPinned = () => unpinItem.setAttribute('aria-disabled', String(!JSON.parse(page.state()).pinned));
    showPinned();

    function setPinned(pinned) {
        if (pinned)
            page.pin();
        else
            page.unpin();
        showPinned();
        chart.draw();
        panel.refresh();
    }

    const byName = {
        Measurements: () => panel.toggle(),
        Dependence: () => dependence.toggle(),
        Pin: () => setPinned(true),
        Unpin: () => setPinned(false),
        CopyImage: () => outputs.copy(),
        CopyLink: () => outputs.copyLink(),
        PasteLink: async () => {
            if (await outputs.pasteLink())
                afterLink();
        },
        // A link that names nothing: the designed setting.
        DesignedValues: () => {
            page.openLink('#');
            afterLink();
        },
        Report: () => report.print(),
        // The wider ranges change the setting, as a link does; the menu's tick follows the state.
        WideRanges: () => {
            page.setWideRanges(!JSON.parse(page.state()).wide);
            afterLink();
        },
        ContrastLines: () => {
            const on = contrastItem.getAttribute('aria-checked') !== 'true';
            contrastItem.setAttribute('aria-checked', String(on));
            page.setContrastLines(on);
            chart.draw();
        },
    };
    // A name the layout lacks would have its command saved as a file instead.
    for (const name of Object.keys(byName))
        commandNamed(layout, name);
    // A row without a handler stops the page at start-up, not at a press.
    const unhandled = unhandledCommands(layout, byName, outputs.saves);
    if (unhandled.length > 0)
        throw new Error(`chart commands without a handler: ${unhandled.join(', ')}`);
    return (command) => (byName[command.name] ?? outputs.save)(command);
}
