"""The force table on a Dask cluster of two worker processes gives the serial result exactly:
the package, its systems and its results cross process boundaries unchanged."""

import numpy as np
import pandas as pd
import pytest
import tovirel
from conftest import all_bits

dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")

# Debian's tornado warns about its own event loop set-up inside distributed.
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")


def test_forces_on_a_local_cluster_equal_the_serial_ones():
    rng = np.random.default_rng(7)
    rows = 600
    table = pd.DataFrame({
        "D22": rng.uniform(0.02, 0.05, rows),
        "h2": rng.uniform(0.005, 0.04, rows),
        "s": rng.uniform(-0.001, 0.02, rows),  # some rows overlap: NaN
        "orient1": rng.choice(["up", "down"], rows),
    })
    serial = tovirel.forces(table, dtype=np.longdouble)
    assert serial["F12 [N]"].isna().any() and not serial["F12 [N]"].isna().all()

    # No network and no dashboard: the workers listen on the loopback interface only.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        frame = dd.from_pandas(table, npartitions=6)
        # As the README's recipe: each worker process has one core, so each call one thread.
        forces = frame.map_partitions(tovirel.forces, threads=1, dtype=np.longdouble,
                                      meta=tovirel.forces(table.iloc[:0], dtype=np.longdouble))
        distributed_forces = forces.compute()
        system = tovirel.System(s="0.001")
        remote_force = client.submit(tovirel.force, system, exact=True,
                                     dtype=np.longdouble).result()
        workers = client.run(lambda: __import__("os").getpid())

    assert len(set(workers.values())) == 2
    # The DataFrame keeps its index and columns through the partitions.
    assert distributed_forces.index.equals(serial.index)
    assert list(distributed_forces.columns) == list(serial.columns)
    assert distributed_forces["F12 [N]"].dtype == np.longdouble
    assert all_bits(distributed_forces["F12 [N]"]) == all_bits(serial["F12 [N]"])
    local = tovirel.force(system, exact=True, dtype=np.longdouble)
    assert all_bits([remote_force.F12, remote_force.exact_F12]) == all_bits([local.F12,
                                                                            local.exact_F12])


def test_tolerance_partitions_on_a_local_cluster_equal_one_run():
    # The README's recipe: each task computes its range of samples from the same seed.
    system = tovirel.System(s="0.5mm", Br1="N42", Br2="N42")
    samples, size = 3000, 700
    single = tovirel.tolerance(system, samples=samples, seed=12, keep_samples=True)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        futures = [client.submit(tovirel.tolerance, system, samples=samples, seed=12,
                                 first=first, count=min(size, samples - first), threads=1,
                                 keep_samples=True)
                   for first in range(0, samples, size)]
        combined = tovirel.combine_tolerance(client.gather(futures))
    assert combined.values.tobytes() == single.values.tobytes()
    for key in ("mean", "std", "p0.135", "p5", "p50", "p95", "p99.865", "min", "max"):
        assert all_bits(combined["F12"][key]) == all_bits(single["F12"][key]), key
    assert [s["input"] for s in combined["F12"]["sensitivities"]] == \
        [s["input"] for s in single["F12"]["sensitivities"]]
