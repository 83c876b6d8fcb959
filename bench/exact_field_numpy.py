"""An independent float64 computation of the exact induction of the pair, vectorised with numpy.

Each ring magnet is the solenoid (cylindrical current sheet, mu0 times its current per length
equal to Br) around its outer face minus the one around its hole's face. A sheet of radius a
whose bottom and top ends lie at the depths zeta+ and zeta- below the point has, at radius rho,
the induction given by Derby and Olbert (Am. J. Phys. 78 (2010) 229) with Bulirsch's complete
elliptic integral cel (Numer. Math. 7 (1965) 78):
    B_rho = Br/pi * [alpha cel(k', 1, 1, -1)],
    B_z   = Br/pi * a / (a + rho) * [beta cel(k', g^2, 1, g)],
alpha = a / sqrt(zeta^2 + (rho + a)^2), beta = zeta / sqrt(zeta^2 + (rho + a)^2),
k'^2 = (zeta^2 + (rho - a)^2) / (zeta^2 + (rho + a)^2), g = (a - rho) / (a + rho).
Here [f] is f(zeta+) - f(zeta-). Frame as the model's: magnet 1 below
the plane z = -s/2, magnet 2 above z = s/2. Valid off the rims and off the sheets (rho != a).
"""

import numpy as np


def cel(kc, p, a, b):
    """Bulirsch's cel(kc, p, a, b) for arrays, p > 0, to float64 rounding."""
    kc, p, a, b = np.broadcast_arrays(*(np.asarray(v, dtype=np.float64) for v in (kc, p, a, b)))
    kc = np.abs(kc)
    e = kc.copy()
    m = np.ones_like(kc)
    p = np.sqrt(p)
    b = b / p
    a = a.copy()
    for _ in range(60):
        f = a
        a = a + b / p
        g = e / p
        b = 2 * (b + f * g)
        p = p + g
        g = m
        m = m + kc
        if np.all(np.abs(g - kc) <= g * 1.5e-8):
            break
        kc = 2 * np.sqrt(e)
        e = kc * m
    return np.pi / 2 * (a * m + b) / (m * (m + p))


def pair_field(D11, D12, h1, Br1, orient1, D21, D22, h2, Br2, s, x, z):
    """(B12x, B12z) in tesla of the pair at the points (x, z), float64 arrays."""
    rho = np.asarray(x, dtype=np.float64)[np.newaxis]
    z = np.asarray(z, dtype=np.float64)[np.newaxis]
    # Every sheet end at once, one row each: radius, height, the sign of the end (bottom +,
    # top -) times the sheet's current (outer face +, hole face -) times Br.
    ends = []
    for hole, outer, bottom, top, br in ((D11, D12, -(s / 2 + h1), -s / 2, Br1 * orient1),
                                         (D21, D22, s / 2, s / 2 + h2, Br2)):
        for diameter, current in ((outer, br), (hole, -br)):
            if diameter > 0:
                ends += [(diameter / 2, bottom, current), (diameter / 2, top, -current)]
    radius, end, weight = (np.array(column)[:, np.newaxis] for column in zip(*ends))
    zeta = z - end
    far = np.sqrt(zeta * zeta + (rho + radius) ** 2)
    kc = np.sqrt(zeta * zeta + (rho - radius) ** 2) / far
    g = (radius - rho) / (radius + rho)
    radial = weight * radius / far * cel(kc, 1, 1, -1)
    axial = weight * radius / (radius + rho) * zeta / far * cel(kc, g * g, 1, g)
    return radial.sum(axis=0) / np.pi, axial.sum(axis=0) / np.pi
