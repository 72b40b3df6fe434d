// Box blur over a square of samples around each texel.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

vec4 blur(vec2 at) {
    if (blurRadius <= 0.0 || sampleNum <= 1.0) {
        return texture2D(u_texture, at);
    }
    float step = blurRadius / sampleNum;
    vec2 unit = vec2(1.0, 1.0) / resolution;
    vec4 sum = vec4(0.0);
    float count = 0.0;
    for (float x = -blurRadius; x <= blurRadius; x += step) {
        for (float y = -blurRadius; y <= blurRadius; y += step) {
            sum += texture2D(u_texture, at + vec2(x, y) * unit);
            count += 1.0;
        }
    }
    return sum / count;
}

void main() {
    gl_FragColor = blur(v_texCoord) * v_fragmentColor;
}
