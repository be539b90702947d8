// The style's colours, which follow the light or dark scheme, as the canvases need them.

export const colour = (name) => getComputedStyle(document.documentElement).getPropertyValue(name).trim();

// Any CSS colour as its red, green and blue, as a canvas paints it.
export function rgbOf(css) {
    const probe = document.createElement('canvas').getContext('2d');
    probe.fillStyle = css;
    probe.fillRect(0, 0, 1, 1);
    return [...probe.getImageData(0, 0, 1, 1).data.slice(0, 3)];
}

// The contrast ratio of two CSS colours, as WCAG defines it.
export function contrast(a, b) {
    const luminance = (css) => {
        const [r, g, bl] = rgbOf(css);
        const linear = (v) => (v /= 255) <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(bl);
    };
    const [la, lb] = [luminance(a), luminance(b)];
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}
